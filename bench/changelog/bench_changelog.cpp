// Opening the main window over a long change log. Prints the time to load a
// 100,000-line IPS.dat into the log list as a ratio to reading the same file into
// memory, and the time the whole window takes to open with it (the aim: under a
// quarter of a second).
//
// Run: build/bench/changelog/bench_changelog [lines]   (offscreen unless QT_QPA_PLATFORM is set)
#include "core/modDoLivery.h"
#include "core/modPalisade.h"
#include "localization/modLanguages.h"
#include "monitor/frmMain.h"
#include "platform/ListBox.h"
#include "platform/MessageBox.h"
#include "platform/Network.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

double bestOf(int rounds, const std::function<void()>& run)
{
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;

    // The program's own set-up, with nothing reaching the network: the lookup page
    // and the banner list are a closed port on loopback and the interfaces are fixed.
    modDoLivery::bannerListAddress = QStringLiteral("http://127.0.0.1:1/banner/korvane/code.html");
    modDoLivery::doLivery();
    modLanguages::setMessages();
    modPalisade::setDBPaths();
    if (!QFileInfo::exists(modPalisade::DBPrefs))
        modPalisade::createDatabase();
    frmMain::lookupAddress = QStringLiteral("http://127.0.0.1:1/extras/GetExternalIP.asp");
    platform::setInterfaceAddressesOverride(QStringList{QStringLiteral("10.0.0.5")});
    platform::setMsgBoxHandler([](const platform::MsgBoxRequest&) { return platform::MsgResult::Ok; });

    QByteArray log;
    log.reserve(lines * 48);
    log += "10.0.0.5|2024-05-01 12:00:00|Internal\n";
    for (int i = 1; i < lines; ++i)
        log += "203.0." + QByteArray::number((i / 250) % 250) + '.' + QByteArray::number(i % 250)
             + "|2024-05-01 12:00:00|External\n";
    {
        QFile f(frmMain::logFilePath());
        if (!f.open(QIODevice::WriteOnly) || f.write(log) != log.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }

    const double read = bestOf(5, [] {
        QFile f(frmMain::logFilePath());
        f.open(QIODevice::ReadOnly);
        volatile qsizetype n = f.readAll().size();
        (void)n;
    });

    double open = 0;
    {
        QElapsedTimer t;
        t.start();
        frmMain* w = frmMain::get();
        w->show();
        QCoreApplication::processEvents();
        open = t.nsecsElapsed() / 1e6;
    }
    frmMain* w = frmMain::get();
    const int shown = w->lstIPs->rowCount();
    double load = 1e300;
    for (int i = 0; i < 5; ++i) {
        w->lstIPs->deleteAllRows();
        QElapsedTimer t;
        t.start();
        w->loadIPData();
        load = std::min(load, t.nsecsElapsed() / 1e6);
    }

    std::printf("change log of %d lines (%lld bytes), %d rows shown\n", lines, static_cast<long long>(log.size()),
                shown);
    std::printf("read the file into memory:     %8.2f ms\n", read);
    std::printf("load it into the log list:     %8.2f ms  (%.1f x reading)\n", load, load / read);
    std::printf("open the main window with it:  %8.2f ms  (aim: under 250 ms)\n", open);
    return 0;
}
