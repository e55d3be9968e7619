// Conversions, folders and window geometry.
#include "MainWindowFixture.h"
#include "TestEnv.h"
#include "WindowsOfKind.h"

#include "core/modPalisade.h"
#include "core/modUsefulFunctions.h"
#include "help/frmHelp.h"
#include "monitor/frmMain.h"
#include "notify/frmEmailSetup.h"
#include "platform/Window.h"
#include "settings_windows/frmProxy.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

using namespace modUsefulFunctions;

class tst_conversions : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

private slots:
    void init()
    {
        // Each test gets its own environment. cleanup also discards the main window and the setup
        // windows that the placement test may have opened.
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
    }
    void cleanup()
    {
        discardMainWindow();
        discardWindows<frmEmailSetup, frmProxy, frmHelp>();
        env.reset();
    }

    // The rows show that only the leading number is read. Blanks before it are skipped and text
    // after it is ignored. Fractions are cut toward zero (7.9 → 7, -7.9 → -7) and an exponent
    // applies (1e3 → 1000). Out-of-range values clamp to the qint32 limits, and text without
    // digits gives 0.
    void cIntReadsTheLeadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("plain") << "12" << 12;
        QTest::newRow("negative") << "-45" << -45;
        QTest::newRow("leading blanks") << "  60" << 60;
        QTest::newRow("trailing text") << "15 minutes" << 15;
        QTest::newRow("fraction cut off") << "7.9" << 7;
        QTest::newRow("negative fraction") << "-7.9" << -7;
        QTest::newRow("exponent") << "1e3" << 1000;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        QTest::newRow("above the range") << "99999999999" << 2147483647;
        // (-2147483647 - 1) writes the lowest qint32 without a literal that would overflow int.
        QTest::newRow("below the range") << "-99999999999" << (-2147483647 - 1);
        QTest::newRow("sign only") << "-" << 0;
        QTest::newRow("false") << "False" << 0;
    }
    void cIntReadsTheLeadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(qint32, expected);
        QCOMPARE(cInt(text), expected);
    }

    // True in any letter case, 1 and -1 are accepted. Everything else is false, including a
    // leading blank before True.
    void cBoolAcceptsOnlyTrueOneAndMinusOne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("leading blank") << " True" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("False") << "False" << false;
    }
    void cBoolAcceptsOnlyTrueOneAndMinusOne()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(cBool(text), expected);
    }

    // Pads on the left with zeros up to count characters. Text already that long, and a zero or
    // negative count, leave the text unchanged. An empty text with count 2 gives "00".
    void padZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one digit") << "7" << 2 << "07";
        QTest::newRow("long enough") << "123" << 2 << "123";
        QTest::newRow("empty") << "" << 2 << "00";
        QTest::newRow("zero count") << "5" << 0 << "5";
        QTest::newRow("negative count") << "5" << -3 << "5";
    }
    void padZero()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(PadZero(text, count), expected);
    }

    void programFolderIsCreatedPrivate()
    {
        // The folder is removed first, so getProgramFolder must create it again, with mode 0700
        // (owner only).
        QDir(env->programFolder()).removeRecursively();
        QCOMPARE(getProgramFolder(), env->programFolder());
        QFileInfo info(env->programFolder());
        QVERIFY(info.isDir());
        QCOMPARE(unixMode(info.filePath()), 0700);
        QCOMPARE(getApplicationData(), env->dataHome());
        QCOMPARE(getPreferences(), env->dataHome());
    }

    void nowFollowsTheClock()
    {
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime now = Now();
        // One second of slack on each side keeps the check independent of the clock's resolution.
        QVERIFY(now >= before.addSecs(-1) && now <= QDateTime::currentDateTime().addSecs(1));
    }

    // With nothing saved under FRMHELP, SizeFormLoad keeps the geometry set before it and sets
    // neither maximised nor minimised.
    void firstOpeningKeepsTheDesignGeometry()
    {
        QWidget w;
        w.setGeometry(40, 50, 300, 200);
        SizeFormLoad(&w, "FRMHELP");
        QCOMPARE(w.pos(), QPoint(40, 50));
        QCOMPARE(w.size(), QSize(300, 200));
        QVERIFY(!(w.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)));
    }

    void normalCloseSavesAndReopenRestores()
    {
        QWidget w;
        w.move(120, 80);
        w.resize(600, 400);
        // The keys are "Korvane" + form key + top, left, height or width, with values as decimal
        // text, and max and min, stored as True or False. The FRMMAIN check shows that saving
        // FRMMAIN2 writes nothing under the shorter key.
        SizeFormSave(&w, "FRMMAIN2", false, false);
        using modPalisade::getPrefsData;
        QCOMPARE(getPrefsData("KorvaneFRMMAIN2top", ""), QStringLiteral("80"));
        QCOMPARE(getPrefsData("KorvaneFRMMAIN2left", ""), QStringLiteral("120"));
        QCOMPARE(getPrefsData("KorvaneFRMMAIN2height", ""), QStringLiteral("400"));
        QCOMPARE(getPrefsData("KorvaneFRMMAIN2width", ""), QStringLiteral("600"));
        QCOMPARE(getPrefsData("KorvaneFRMMAIN2max", ""), QStringLiteral("False"));
        QCOMPARE(getPrefsData("KorvaneFRMMAIN2min", ""), QStringLiteral("False"));
        QCOMPARE(getPrefsData("KorvaneFRMMAINwidth", "none"), QStringLiteral("none"));

        QWidget again;
        again.setGeometry(0, 0, 100, 100);
        SizeFormLoad(&again, "FRMMAIN2");
        QCOMPARE(again.pos(), QPoint(120, 80));
        QCOMPARE(again.size(), QSize(600, 400));
    }

    void maximisedCloseKeepsTheLastNormalGeometry()
    {
        QWidget w;
        w.setGeometry(10, 20, 330, 220);
        // A normal save at 330 wide comes first. The maximised save at 800×600 then keeps width
        // 330, and reopening maximises the window while its size stays as set before the load
        // (100×100).
        SizeFormSave(&w, "FRMABOUT", false, false);
        w.setGeometry(0, 0, 800, 600);
        SizeFormSave(&w, "FRMABOUT", true, false);
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMABOUTmax", ""), QStringLiteral("True"));
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMABOUTmin", ""), QStringLiteral("False"));
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMABOUTwidth", ""), QStringLiteral("330"));

        QWidget again;
        again.setGeometry(5, 6, 100, 100);
        SizeFormLoad(&again, "FRMABOUT");
        QVERIFY(again.windowState() & Qt::WindowMaximized);
        QCOMPARE(again.size(), QSize(100, 100));
    }

    void maximisedWinsOverMinimised()
    {
        // With both flags True, maximised is applied and minimised is dropped. With max set to
        // False, min alone gives a minimised window.
        modPalisade::savePrefsData("KorvaneFRMLANGSmax", "True");
        modPalisade::savePrefsData("KorvaneFRMLANGSmin", "True");
        QWidget w;
        SizeFormLoad(&w, "FRMLANGS");
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QVERIFY(!(w.windowState() & Qt::WindowMinimized));

        modPalisade::savePrefsData("KorvaneFRMLANGSmax", "False");
        QWidget v;
        SizeFormLoad(&v, "FRMLANGS");
        QVERIFY(v.windowState() & Qt::WindowMinimized);
    }

    void nonNumericValueIsSkippedAndTheOthersApply()
    {
        modPalisade::savePrefsData("KorvaneFRMPROXYtop", "70");
        modPalisade::savePrefsData("KorvaneFRMPROXYleft", "90");
        // A width of "abc" is skipped while top, left and height still apply: the design width 420
        // stays and the height becomes 310.
        modPalisade::savePrefsData("KorvaneFRMPROXYwidth", "abc");
        modPalisade::savePrefsData("KorvaneFRMPROXYheight", "310");
        QWidget w;
        w.setGeometry(0, 0, 420, 200);
        SizeFormLoad(&w, "FRMPROXY");
        QCOMPARE(w.pos(), QPoint(90, 70));
        QCOMPARE(w.size(), QSize(420, 310));
    }

    void geometryWhollyOffScreenComesBackOnThePrimaryScreen()
    {
        // Top -5000 and left 30000 put the window wholly off screen. It must come back inside the
        // primary screen's available area at its saved 200×150.
        modPalisade::savePrefsData("KorvaneFRMHELPtop", "-5000");
        modPalisade::savePrefsData("KorvaneFRMHELPleft", "30000");
        modPalisade::savePrefsData("KorvaneFRMHELPwidth", "200");
        modPalisade::savePrefsData("KorvaneFRMHELPheight", "150");
        QWidget w;
        SizeFormLoad(&w, "FRMHELP");
        QCOMPARE(w.size(), QSize(200, 150));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(QRect(w.pos(), w.size())), qPrintable(QString("at %1,%2").arg(w.x()).arg(w.y())));

        // Partly visible is reachable: left alone.
        modPalisade::savePrefsData("KorvaneFRMHELPtop", "-20");
        modPalisade::savePrefsData("KorvaneFRMHELPleft", "-50");
        QWidget v;
        SizeFormLoad(&v, "FRMHELP");
        QCOMPARE(v.pos(), QPoint(-50, -20));
    }

    // The program's own windows, opened as the user opens them: with no place saved
    // they open centred on the screen (never stacked in its top-left corner); a saved
    // place is where they open.
    void windowOpensAtItsSavedPlaceOrCentred_data()
    {
        // Every window gets two rows, one with a saved top and left and one with none.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("saved");
        const QList<QPair<QString, QString>> windows = {
            {"main window", "FRMMAIN2"}, {"e-mail setup", "FRMEMAILSETUP"},
            {"connection settings", "FRMPROXY"}, {"help", "FRMHELP"}};
        for (const auto& [window, key] : windows) {
            QTest::addRow("%s, no saved place", qPrintable(window)) << window << key << false;
            QTest::addRow("%s, saved place", qPrintable(window)) << window << key << true;
        }
    }
    void windowOpensAtItsSavedPlaceOrCentred()
    {
        QFETCH(QString, window);
        QFETCH(QString, key);
        QFETCH(bool, saved);
        if (saved) {
            // Top 70 and left 90 are saved, so the expected position is 90,70, because left is x.
            modPalisade::savePrefsData("Korvane" + key + "top", "70");
            modPalisade::savePrefsData("Korvane" + key + "left", "90");
        }
        QWidget* w = nullptr;
        if (window == "main window") {
            w = openMainWindow();
        } else if (window == "e-mail setup") {
            w = frmEmailSetup::get();
        } else if (window == "connection settings") {
            w = frmProxy::get();
        } else {
            w = frmHelp::get();
        }
        // The window is shown before its position is checked, since the place tested is the one
        // where it opens.
        platform::showWindow(w);
        QVERIFY(w->isVisible());
        if (saved) {
            QCOMPARE(w->pos(), QPoint(90, 70));
        } else {
            // Centred; a window wider or taller than the screen keeps its top-left
            // corner (and its title bar) on it.
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // qMax keeps the corner on the area when the window is larger than it. For example, a
            // window 2000 wide on an area 1920 wide at x=0 gives (1920-2000)/2 = -40, which is
            // raised to 0.
            const QPoint centred(qMax(screen.x(), screen.x() + (screen.width() - w->width()) / 2),
                                 qMax(screen.y(), screen.y() + (screen.height() - w->height()) / 2));
            // The screen's top-left corner, where an unplaced window would sit, is excluded before
            // the exact centred position is compared.
            QVERIFY(w->pos() != QPoint(0, 0));
            QCOMPARE(w->pos(), centred);
        }
    }
};

QTEST_MAIN(tst_conversions)
#include "tst_conversions.moc"
