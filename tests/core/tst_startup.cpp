// The program's start, one scenario per process (ctest runs each function alone).
#include "TestEnv.h"
#include "WindowsOfKind.h"

#include "core/App.h"
#include "core/frmAgreement.h"
#include "core/frmSplash.h"
#include "core/frmStartup.h"
#include "core/modPalisade.h"
#include "core/modProgramSpecific.h"
#include "core/modSocial.h"
#include "help/frmAbout.h"
#include "localization/modLanguages.h"
#include "monitor/MyStatusItem.h"
#include "monitor/frmMain.h"
#include "notify/frmEmailSetup.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Quit.h"
#include "platform/Resources.h"
#include "platform/StatusItem.h"
#include "platform/Window.h"
#include "settings_windows/frmProgramSetup.h"
#include "settings_windows/frmWebsiteSetup.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
template <class W>
int windowsOfClass()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<W*>(w))
            ++n;
    return n;
}

// Watches every event that reaches a main window, from the first one its making
// sends, and notes whether a splash window was on screen at that moment.
class MainWindowWatch : public QObject {
public:
    int events = 0;
    int withSplashShown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Q_UNUSED(event);
        if (qobject_cast<frmMain*>(watched)) {
            ++events;
            if (!shownWindows<frmSplash>().isEmpty())
                ++withSplashShown;
        }
        return false;
    }
};

// Settings written before the program starts, as an earlier run would leave them.
void earlierRun(const QList<QPair<QString, QString>>& settings)
{
    TestEnv::setUpCore();
    for (const auto& s : settings)
        modPalisade::savePrefsData(s.first, s.second);
}

// Ticks the agreement's check box and presses Next, as the user does.
void acceptAgreement(frmAgreement* w)
{
    QTest::mouseClick(w->chkUser, Qt::LeftButton, {}, QPoint(8, 10));
    QVERIFY(w->cmdNext->isEnabled());
    QTest::mouseClick(w->cmdNext, Qt::LeftButton);
}
} // namespace

class tst_startup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

private slots:
    void init() { env = std::make_unique<TestEnv>(); }

    void firstStartRunsStepsInOrder()
    {
        App::get().Event_Open();

        const QStringList expected = {
            "start: status item", "start: brand", "start: program hook", "start: messages",
            "start: settings file", "start: language files", "start: language list",
            "start: language English - English", "start: help", "start: first window",
        };
        QStringList seen;
        for (const QString& line : env->debugLines)
            if (line.startsWith("start: "))
                seen.append(line);
        QCOMPARE(seen, expected);

        const QFileInfo prefs(env->programFolder() + "/prefs.rsd");
        QVERIFY(prefs.isFile());
        QCOMPARE(unixMode(prefs.filePath()), 0600);
        QCOMPARE(modLanguages::strLang, QStringLiteral("English - English"));
        QVERIFY(modLanguages::bChoseLang);

        // The agreement is asked for; no splash, no main window.
        QCOMPARE(shownWindows<frmAgreement>().size(), 1);
        QCOMPARE(windowsOfClass<frmSplash>(), 0);
        QVERIFY(!frmMain::existing());

        // The status-bar item has its picture but no menu before the main window opens.
        MyStatusItem* item = App::get().mStatusItem;
        QVERIFY(item);
        QVERIFY(item->HighlightMode());
        QCOMPARE(item->actionMask(), 6);
        QVERIFY(!item->image().picture.isNull());
        QVERIFY(!item->Menu());
        QCOMPARE(App::get().statusMenuItems.size(), 1);
        QVERIFY(env->boxes.isEmpty());
    }

    void statusItemHasItsPictureBeforeItShows()
    {
        // Qt complains when a tray icon is shown with no picture: the start must give
        // the item its picture first. (The offscreen platform adds warnings of its own
        // about trays and raising windows; only the tray icon's own count here.)
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type != QtDebugMsg && type != QtInfoMsg && text.startsWith(QLatin1String("QSystemTrayIcon")))
                    warnings.append(text);
            });
        platform::setSystemTrayAvailableOverride(true);
        App::get().Event_Open();
        qInstallMessageHandler(previous);
        QVERIFY(App::get().mStatusItem->isShownInTray());
        QVERIFY(!App::get().mStatusItem->image().picture.isNull());
        QCOMPARE(warnings, QStringList());
    }

    void firstStartInstallsLanguagesAndAcceptingLeadsToMain()
    {
        App::get().Event_Open();
        QVERIFY(QFileInfo::exists(env->programFolder() + "/Localization.xml"));
        QVERIFY(QFileInfo::exists(env->programFolder() + "/LocalizationGlobal.xml"));
        QCOMPARE(modPalisade::getPrefsData("LangVersion", ""), QStringLiteral("10"));
        QCOMPARE(modLanguages::aLangList, QStringList({"English - English", "German - Deutsch"}));

        QCOMPARE(shownWindows<frmAgreement>().size(), 1);
        QPointer<frmAgreement> agreement = shownWindows<frmAgreement>().first();
        QVERIFY(!agreement->cmdNext->isEnabled());
        acceptAgreement(agreement);

        QCOMPARE(modPalisade::getPrefsData("UserAgreement2", ""), QStringLiteral("True"));
        QVERIFY(modLanguages::bChoseLang);
        // The splash is up before the agreement goes; the main window follows it.
        QCOMPARE(shownWindows<frmSplash>().size(), 1);
        QVERIFY(!frmMain::existing());
        QTRY_VERIFY(agreement.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(frmMain::existing() && frmMain::existing()->isVisible(), 6000);
        QVERIFY(!frmSplash::get()->isVisible());
        QCOMPARE(windowsOfClass<frmMain>(), 1);
        QVERIFY(env->quits.isEmpty());
    }

    void closingTheAgreementEndsTheProgram()
    {
        App::get().Event_Open();
        QPointer<frmAgreement> agreement = shownWindows<frmAgreement>().first();
        QTest::mouseClick(agreement->chkUser, Qt::LeftButton, {}, QPoint(8, 10));
        agreement->close();
        QCOMPARE(env->quits, QList<int>({0}));
        QTRY_VERIFY(agreement.isNull());
        QCOMPARE(windowsOfClass<frmSplash>(), 0);
        QVERIFY(!frmMain::existing());
        QCOMPARE(modPalisade::getPrefsData("UserAgreement2", "unset"), QStringLiteral("unset"));
    }

    void acceptanceThatCannotBeStoredStillGoesOn()
    {
        // Something in the way of the program's folder: no settings can be kept.
        QFile blocker(env->programFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        App::get().Event_Open();
        QCOMPARE(env->boxes.size(), 2);
        QPointer<frmAgreement> agreement = shownWindows<frmAgreement>().first();
        acceptAgreement(agreement);

        // It holds for this run only: there is no file to keep it.
        QCOMPARE(modPalisade::getPrefsData("UserAgreement2", ""), QStringLiteral("True"));
        QVERIFY(!QFileInfo::exists(modPalisade::DBPrefs));
        QCOMPARE(shownWindows<frmSplash>().size(), 1);
        QTRY_VERIFY(agreement.isNull());
        // The decision asked again in this run does not go back to the agreement.
        frmStartup::get()->doOpen();
        QCOMPARE(windowsOfClass<frmAgreement>(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(frmMain::existing() && frmMain::existing()->isVisible(), 6000);
        QVERIFY(env->quits.isEmpty());
    }

    void startInGermanTranslatesTheAgreement()
    {
        earlierRun({{"Language", "German - Deutsch"}});
        App::get().Event_Open();
        frmAgreement* agreement = shownWindows<frmAgreement>().first();
        QCOMPARE(agreement->txtAgree->text(), QStringLiteral("Nutzungsvereinbarung"));
        QCOMPARE(agreement->chkUser->text(), QStringLiteral("Ich stimme der Nutzungsvereinbarung zu"));
        QCOMPARE(agreement->cmdCancel->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(agreement->cmdNext->text(), QStringLiteral("Weiter"));
        QCOMPARE(agreement->windowTitle(), QStringLiteral("Korvane"));
    }

    void splashCannotBeClosedAndEndsOnce()
    {
        earlierRun({{"UserAgreement2", "True"}, {"Language", "German - Deutsch"}});
        App::get().Event_Open();
        frmSplash* splash = frmSplash::get();
        QCOMPARE(splash->windowTitle(), QStringLiteral("Korvane"));
        QCOMPARE(splash->minimumSize(), QSize(480, 320));
        QCOMPARE(splash->maximumSize(), QSize(480, 320));
        const Qt::WindowFlags flags = splash->windowFlags();
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(splash->imgSplash->geometry(), QRect(0, 0, 480, 320));
        QCOMPARE(splash->imgSplash->pixmap().size(), QSize(480, 320));
        QCOMPARE(platform::findControl(splash, "timSplash"), splash->timSplash);

        splash->close();
        QVERIFY(splash->isVisible());
        // Showing it again neither restarts nor adds a timer.
        platform::showWindow(frmSplash::get());
        QCOMPARE(splash->findChildren<QTimer*>().size(), 1);
        QVERIFY(splash->timSplash->isActive());

        QTRY_VERIFY_WITH_TIMEOUT(frmMain::existing() && frmMain::existing()->isVisible(), 6000);
        QVERIFY(!splash->isVisible());
        QVERIFY(!splash->timSplash->isActive());
        QCOMPARE(splash->windowTitle(), QStringLiteral("Korvane"));
        QCOMPARE(windowsOfClass<frmMain>(), 1);
        QCOMPARE(windowsOfClass<frmSplash>(), 1);
    }

    void splashWithoutItsPictureStillLeadsOn()
    {
        earlierRun({{"UserAgreement2", "True"}});
        QTemporaryDir empty;
        platform::setResourcesFolder(empty.path());
        App::get().Event_Open();
        QVERIFY(frmSplash::get()->isVisible());
        QVERIFY(frmSplash::get()->imgSplash->pixmap().isNull());
        QTRY_VERIFY_WITH_TIMEOUT(frmMain::existing() && frmMain::existing()->isVisible(), 6000);
    }

    void acceptedStartShowsSplashThenMain()
    {
        earlierRun({{"UserAgreement2", "True"}});
        App::get().Event_Open();
        QCOMPARE(windowsOfClass<frmAgreement>(), 0);
        QCOMPARE(shownWindows<frmSplash>().size(), 1);
        QCOMPARE(windowsOfClass<frmSplash>(), 1);  // doOpen runs twice, one splash
        QVERIFY(!frmMain::existing());
        QTRY_VERIFY_WITH_TIMEOUT(frmMain::existing() && frmMain::existing()->isVisible(), 6000);
        QVERIFY(!frmSplash::get()->isVisible());
        QVERIFY(!frmSplash::get()->timSplash->isActive());
    }

    // The main window is made, opened and shown only once the splash has gone: its
    // opening (with its lookups) never runs behind the splash.
    void splashIsGoneBeforeTheMainWindowIsMade()
    {
        earlierRun({{"UserAgreement2", "True"}});
        MainWindowWatch watch;
        qApp->installEventFilter(&watch);
        App::get().Event_Open();
        QCOMPARE(shownWindows<frmSplash>().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(frmMain::existing() && frmMain::existing()->isVisible(), 6000);
        qApp->removeEventFilter(&watch);
        QVERIFY(watch.events > 0);
        QCOMPARE(watch.withSplashShown, 0);
    }

    void anyNonEmptyAgreementCountsAsAccepted()
    {
        earlierRun({{"UserAgreement2", "False"}});
        App::get().Event_Open();
        QCOMPARE(windowsOfClass<frmAgreement>(), 0);
        QCOMPARE(shownWindows<frmSplash>().size(), 1);
    }

    void appStoreBuildOpensMainWindowAtOnce()
    {
        modSocial::lvAppStore = true;
        App::get().Event_Open();
        QVERIFY(frmMain::existing() && frmMain::existing()->isVisible());
        QCOMPARE(windowsOfClass<frmAgreement>(), 0);
        QCOMPARE(windowsOfClass<frmSplash>(), 0);
    }

    void emptyStoredLanguageFallsBackToEnglish()
    {
        earlierRun({{"Language", ""}, {"UserAgreement2", "True"}});
        App::get().Event_Open();
        QCOMPARE(modLanguages::strLang, QStringLiteral("English - English"));
    }

    void unwritableSettingsFolderWarnsTwiceAndGoesOn()
    {
        QFile blocker(env->programFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        App::get().Event_Open();
        const QString text = "Unable to create a preferences database.  Your preferences will not be saved.";
        QCOMPARE(env->boxes, QStringList({text, text}));
        QCOMPARE(modLanguages::strLang, QStringLiteral("English - English"));
        QCOMPARE(shownWindows<frmAgreement>().size(), 1);
    }

    void refreshToolItemRunsItsStepsInOrder()
    {
        TestEnv::setUpCore();
        frmMain* w = frmMain::get();
        w->iTimRefresh = 57;
        w->txtStatus->setText("before");
        env->debugLines.clear();
        modProgramSpecific::handleTbMainClick("tiRefresh");
        QStringList lookups;
        for (const QString& line : env->debugLines)
            if (line.startsWith("main window: "))
                lookups.append(line);
        QCOMPARE(lookups, QStringList({"main window: external lookup", "main window: internal lookup"}));
        QCOMPARE(w->iTimRefresh, 0);
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Complete"));

        // Names of no item of the program's own do nothing.
        w->iTimRefresh = 9;
        env->debugLines.clear();
        modProgramSpecific::handleTbMainClick("tbWebsite6");
        modProgramSpecific::handleTbMainClick("");
        QCOMPARE(w->iTimRefresh, 9);
        QVERIFY(env->debugLines.isEmpty());
    }

    void settingsToolItemsShowOneWindowEach()
    {
        TestEnv::setUpCore();
        for (int round = 0; round < 2; ++round) {
            modProgramSpecific::handleTbMainClick("tiEmail");
            modProgramSpecific::handleTbMainClick("TIWEB");
            modProgramSpecific::handleTbMainClick("tiProgram");
        }
        QCOMPARE(shownWindows<frmEmailSetup>().size(), 1);
        QCOMPARE(shownWindows<frmWebsiteSetup>().size(), 1);
        QCOMPARE(shownWindows<frmProgramSetup>().size(), 1);
        QCOMPARE(windowsOfClass<frmEmailSetup>(), 1);
    }

    void closingMainWindowSavesGeometryAndQuits()
    {
        TestEnv::setUpCore();
        frmMain* w = frmMain::get();
        w->show();
        w->move(60, 70);
        w->resize(820, 600);
        QVERIFY(env->quits.isEmpty());
        w->close();
        QCOMPARE(env->quits, QList<int>({0}));
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMMAIN2width", ""), QStringLiteral("820"));
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMMAIN2top", ""), QStringLiteral("70"));
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMMAIN2max", ""), QStringLiteral("False"));
    }

    // The run as main() makes it. A quit asked for while the program opens (here by
    // the answer to the settings file's failure box) ends the run without entering
    // the event loop; were the loop entered, only the guard would end it.
    void quitAskedForWhileOpeningEndsTheRun()
    {
        QFile blocker(env->programFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        platform::setQuitHandler({});
        int boxes = 0;
        platform::setMsgBoxHandler([&boxes](const platform::MsgBoxRequest&) {
            ++boxes;
            platform::Quit(3);
            return platform::MsgResult::Ok;
        });
        QTimer::singleShot(3000, [] { QCoreApplication::exit(99); });
        QCOMPARE(App::get().run(), 3);
        QVERIFY(boxes > 0);
    }

    // Closing the last window in view, a secondary one, leaves the program running:
    // it ends only through its own quit.
    void closingTheLastSecondaryWindowKeepsTheProgram()
    {
        earlierRun({{"UserAgreement2", "True"}});
        platform::setQuitHandler({});
        QStringList inViewAtTheClose;
        QTimer::singleShot(0, [&inViewAtTheClose] {
            frmSplash::get()->hide();
            frmAbout* about = frmAbout::get();
            platform::showWindow(about);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    inViewAtTheClose.append(QString::fromLatin1(w->metaObject()->className()));
            about->close();
            QTimer::singleShot(200, [] { platform::Quit(7); });
        });
        QCOMPARE(App::get().run(), 7);
        QCOMPARE(inViewAtTheClose, QStringList{"frmAbout"});
    }

    void statusItemDoubleClickShowsNoBox()
    {
        App::get().Event_Open();
        env->debugLines.clear();
        App::get().mStatusItem->Event_Action();
        App::get().mStatusItem->Event_DoubleAction();
        QVERIFY(env->boxes.isEmpty());
        QCOMPARE(env->debugLines, QStringList({"Statusitem.Action", "Statusitem.DoubleAction"}));
    }
};

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
