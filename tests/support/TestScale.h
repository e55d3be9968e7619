#pragma once
// The scale factor a test's windows are drawn at, as a high-resolution screen's
// desktop sets it: 1, or what the test is started with as "-scale F" (the two
// arguments are taken out before the test reads its own), whatever the machine
// or the user who runs the test has set.
#include <QByteArray>
#include <QtGlobal>
#include <QtTest>

#include <cstring>

namespace TestScale {

// The factor, before the application starts.
inline void takeFromArguments(int& argc, char** argv)
{
    QByteArray factor = "1";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-scale") == 0) {
            factor = argv[i + 1];
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    qputenv("QT_SCALE_FACTOR", factor);
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
}

inline qreal factor()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
}

} // namespace TestScale

// QTEST_MAIN, at the scale factor the arguments give.
#define KORVANE_TEST_MAIN_AT_SCALE(TestObject) \
    QTEST_MAIN_WRAPPER(TestObject, TestScale::takeFromArguments(argc, argv); QTEST_MAIN_SETUP())
