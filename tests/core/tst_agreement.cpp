// The agreement window on its own: its layout, its keys, its translation and its
// Cancel. Accepting leads into the start-up and is tested there.
#include "TestEnv.h"

#include "core/frmAgreement.h"
#include "core/modPalisade.h"
#include "localization/modLanguages.h"
#include "platform/Controls.h"
#include "platform/Resources.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QtTest>

namespace {

// Reads a file from the source resources folder as UTF-8. It returns an empty string when the file
// cannot be opened, so the comparison then expects an empty text.
QString shippedText(const QString& name)
{
    QFile f(sourceResourcesFolder() + QLatin1Char('/') + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Closes whatever agreement window is open and lets it go.
void closeAgreement()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<frmAgreement*>(w))
            a->close();
    // Flushes pending deferred deletions, so a window that deletes itself on close is gone before
    // the next step, and a QPointer to it reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class tst_agreement : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // An empty temporary resources folder for the one test that needs it. Resetting it in cleanup
    // removes the folder.
    std::unique_ptr<QTemporaryDir> emptyResources;

private slots:
    void init()
    {
        // Each test gets a fresh environment and core set-up. Clearing aLangData removes every
        // translation line, so the built-in English captions show unless a test supplies its own
        // lines.
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        modLanguages::aLangData.clear();
    }
    void cleanup()
    {
        // Windows are closed and deleted before the environment they use is torn down.
        closeAgreement();
        env.reset();
        emptyResources.reset();
    }

    void opensAtItsDesignPlaces()
    {
        frmAgreement* w = frmAgreement::get();
        QVERIFY(w->isVisible());
        // The design size is 541×417. The position check below centres that size on the primary
        // screen's available area: for example, 1920×1040 at 0,0 gives (1379/2, 623/2) = 689,311.
        QCOMPARE(w->size(), QSize(541, 417));
        QCOMPARE(w->minimumSize(), QSize(64, 64));
        QCOMPARE(w->windowTitle(), QStringLiteral("Korvane"));
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        // The window has a close button and a minimise button but no maximise button.
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(w->pos(), QPoint(screen.x() + (screen.width() - 541) / 2, screen.y() + (screen.height() - 417) / 2));

        QStringList names;
        for (QObject* c : platform::windowControls(w))
            names.append(c->objectName());
        // The names are expected in the order windowControls returns them.
        QCOMPARE(names, QStringList({"cmdNext", "cmdCancel", "imgBanner", "txtAgree", "txtEULA", "chkUser"}));

        const QList<QPair<QWidget*, QRect>> places = {
            {w->imgBanner, {20, 14, 501, 73}},  {w->txtAgree, {31, 20, 461, 61}},
            {w->txtEULA, {20, 99, 501, 225}},   {w->chkUser, {20, 336, 501, 20}},
            {w->cmdCancel, {20, 368, 101, 29}}, {w->cmdNext, {420, 368, 101, 29}},
        };
        // mapTo gives window coordinates even for txtAgree, which sits inside the banner. Its
        // 31,20 in the window is 11,6 within imgBanner at 20,14.
        for (const auto& [control, rect] : places)
            QCOMPARE(QRect(control->mapTo(w, QPoint(0, 0)), control->size()), rect);
        QCOMPARE(w->txtAgree->parentWidget(), w->imgBanner);
        QCOMPARE(w->txtAgree->font().pointSize(), 20);
        QCOMPARE(w->imgBanner->pixmap().size(), QSize(501, 73));

        QCOMPARE(w->txtAgree->text(), QStringLiteral("User Agreement"));
        QCOMPARE(w->chkUser->text(), QStringLiteral("I agree to the User Agreement"));
        QCOMPARE(w->cmdCancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(w->cmdNext->text(), QStringLiteral("Next"));
        QVERIFY(!w->chkUser->isChecked());
        QVERIFY(!w->cmdNext->isEnabled());
        QVERIFY(w->cmdCancel->isEnabled());
        // The agreement text matches the shipped file and stays editable, not read-only.
        QCOMPARE(w->txtEULA->toPlainText(), shippedText("installagreement.txt"));
        QVERIFY(!w->txtEULA->isReadOnly());

        // One window: asking again gives the same.
        QCOMPARE(frmAgreement::get(), w);
    }

    void tickingTogglesNext()
    {
        frmAgreement* w = frmAgreement::get();
        // Next starts disabled, so this click must change nothing. The loop then ticks the box
        // four times, and Next must follow the box each time.
        QTest::mouseClick(w->cmdNext, Qt::LeftButton);  // disabled: nothing happens
        for (bool ticked : {true, false, true, false}) {
            QTest::mouseClick(w->chkUser, Qt::LeftButton, {}, QPoint(8, 10));
            QCOMPARE(w->chkUser->isChecked(), ticked);
            QCOMPARE(w->cmdNext->isEnabled(), ticked);
        }
        // Ticking writes nothing and quits nothing: UserAgreement2 still returns the "unset"
        // fallback and no quit is recorded.
        QCOMPARE(modPalisade::getPrefsData("UserAgreement2", "unset"), QStringLiteral("unset"));
        QVERIFY(env->quits.isEmpty());
    }

    void keyboardMovesThroughTheControlsAndPressesNoButton()
    {
        frmAgreement* w = frmAgreement::get();
        // The window must be active before key clicks can move the focus between its controls.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->txtEULA->setFocus();
        QTest::keyClicks(w->txtEULA, "typed ");
        QVERIFY(w->txtEULA->toPlainText().contains("typed "));

        // Tab leaves the agreement text for the check box instead of being typed into it. From
        // there it goes to Cancel, then Next.
        QTest::keyClick(w->txtEULA, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->chkUser);
        QTest::keyClick(w->chkUser, Qt::Key_Space);
        QVERIFY(w->cmdNext->isEnabled());
        QTest::keyClick(w->chkUser, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->cmdCancel);
        QTest::keyClick(w->cmdCancel, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->cmdNext);

        // Return and Escape press neither button, wherever the focus is.
        for (QWidget* target : {static_cast<QWidget*>(w->cmdNext), static_cast<QWidget*>(w->cmdCancel),
                                static_cast<QWidget*>(w->chkUser)}) {
            // Return, Enter and Escape are tried with the focus on each of the three controls in
            // turn. Afterwards the window must still be open, with no quit recorded and nothing
            // saved.
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Enter);
            QTest::keyClick(target, Qt::Key_Escape);
        }
        QVERIFY(w->isVisible());
        QVERIFY(env->quits.isEmpty());
        QCOMPARE(modPalisade::getPrefsData("UserAgreement2", "unset"), QStringLiteral("unset"));
    }

    void resizingKeepsTheButtonsInSightAndReopensAtDesignSize()
    {
        // Held as a QPointer so the test can see the window deleted after closeAgreement.
        QPointer<frmAgreement> w = frmAgreement::get();
        w->resize(700, 600);
        // At 700×600 the text box takes the extra 159 of width and 183 of height. The check box
        // and buttons move down by 183, Next moves right by 159, and the banner keeps its place
        // and size.
        QCOMPARE(w->txtEULA->geometry(), QRect(20, 99, 660, 408));
        QCOMPARE(w->chkUser->geometry(), QRect(20, 519, 660, 20));
        QCOMPARE(w->cmdCancel->geometry(), QRect(20, 551, 101, 29));
        QCOMPARE(w->cmdNext->geometry(), QRect(579, 551, 101, 29));
        QCOMPARE(w->imgBanner->geometry(), QRect(20, 14, 501, 73));

        w->chkUser->setChecked(true);
        closeAgreement();
        QVERIFY(w.isNull());
        // The new window opens at design size with the box unticked, so neither the resize nor the
        // tick outlives the window that was closed.
        frmAgreement* again = frmAgreement::get();
        QCOMPARE(again->size(), QSize(541, 417));
        QVERIFY(!again->chkUser->isChecked());
        QVERIFY(!again->cmdNext->isEnabled());
    }

    void translatesItsCaptionsButKeepsTheProgramName_data()
    {
        // Each row gives the language lines to load and the four captions expected: heading, check
        // box, Cancel and Next.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("shown");  // heading, check box, Cancel, Next
        // Also includes CAPTION, TXTEULA and IMGBANNER lines, yet the title, the agreement text
        // and the banner must stay as shipped.
        QTest::newRow("whole language")
            << QStringList{"<FRMAGREEMENT_CAPTION>Vereinbarung</FRMAGREEMENT_CAPTION>",
                           "<FRMAGREEMENT_TXTAGREE>Nutzungsvereinbarung</FRMAGREEMENT_TXTAGREE>",
                           "<FRMAGREEMENT_CHKUSER>Ich stimme zu</FRMAGREEMENT_CHKUSER>",
                           "<FRMAGREEMENT_CMDCANCEL>Abbrechen</FRMAGREEMENT_CMDCANCEL>",
                           "<FRMAGREEMENT_CMDNEXT>Weiter</FRMAGREEMENT_CMDNEXT>",
                           "<FRMAGREEMENT_TXTEULA>Kein Text</FRMAGREEMENT_TXTEULA>",
                           "<FRMAGREEMENT_IMGBANNER>Kein Bild</FRMAGREEMENT_IMGBANNER>"}
            << QStringList{"Nutzungsvereinbarung", "Ich stimme zu", "Abbrechen", "Weiter"};
        // With only the Next line translated, the other three captions fall back to English.
        QTest::newRow("one caption")
            << QStringList{"<FRMAGREEMENT_CMDNEXT>Weiter</FRMAGREEMENT_CMDNEXT>"}
            << QStringList{"User Agreement", "I agree to the User Agreement", "Cancel", "Weiter"};
    }
    void translatesItsCaptionsButKeepsTheProgramName()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, shown);
        // The lines are set before get(), because the window translates itself while it opens.
        modLanguages::aLangData = lines;
        frmAgreement* w = frmAgreement::get();
        QCOMPARE(QStringList({w->txtAgree->text(), w->chkUser->text(), w->cmdCancel->text(), w->cmdNext->text()}), shown);
        QCOMPARE(w->windowTitle(), QStringLiteral("Korvane"));
        QCOMPARE(w->txtEULA->toPlainText(), shippedText("installagreement.txt"));
        QVERIFY(!w->imgBanner->pixmap().isNull());
    }

    void shippedLanguagesCarryTheWindowsKeys()
    {
        // Writes the language files, lists them and loads the English one, so getLangXML is
        // compared with the shipped English table.
        modLanguages::createLanguageFiles();
        modLanguages::ListLangs();
        modLanguages::LoadLang("English - English");
        frmAgreement* w = frmAgreement::get();
        // Every line the writer gives for the window, but its title (always the
        // program name), stands in the English language as it is.
        const QString english = shippedText("LocalizationGlobal.txt");
        const QStringList lines = modLanguages::getLangXML(w, "FRMAGREEMENT").split('\n', Qt::SkipEmptyParts);
        // Five lines are expected for the window. Every one except the caption must appear word
        // for word in LocalizationGlobal.txt, followed by a line end.
        QCOMPARE(lines.size(), 5);
        for (const QString& line : lines)
            if (!line.startsWith("<FRMAGREEMENT_CAPTION>"))
                QVERIFY2(english.contains(line + '\n'), qPrintable(line));
        // Captions are read when the window opens, so it is closed here and a new one is opened
        // after German is loaded.
        closeAgreement();

        modLanguages::LoadLang("German - Deutsch");
        w = frmAgreement::get();
        QCOMPARE(w->chkUser->text(), QStringLiteral("Ich stimme der Nutzungsvereinbarung zu"));
        QCOMPARE(w->cmdNext->text(), QStringLiteral("Weiter"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Korvane"));
    }

    void missingResourcesLeaveBlankAreas()
    {
        emptyResources = std::make_unique<QTemporaryDir>();
        // The resources point at an empty folder. The banner has no picture and the agreement text
        // is empty, yet the heading stays and ticking still enables Next.
        platform::setResourcesFolder(emptyResources->path());
        frmAgreement* w = frmAgreement::get();
        QVERIFY(w->imgBanner->pixmap().isNull());
        QCOMPARE(w->txtAgree->text(), QStringLiteral("User Agreement"));
        QCOMPARE(w->txtEULA->toPlainText(), QString());
        QTest::mouseClick(w->chkUser, Qt::LeftButton, {}, QPoint(8, 10));
        QVERIFY(w->cmdNext->isEnabled());
    }

    void decliningQuitsAndWritesNothing_data()
    {
        // Declining is tried both ways: with the Cancel button and with the close box.
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void decliningQuitsAndWritesNothing()
    {
        QFETCH(bool, closeBox);
        QPointer<frmAgreement> w = frmAgreement::get();
        QTest::mouseClick(w->chkUser, Qt::LeftButton, {}, QPoint(8, 10));
        if (closeBox) {
            w->close();
            // close() followed by a flush of deferred deletions, so the QPointer shows the window
            // gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(w.isNull());
        } else {
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        }
        // Exactly one quit is recorded, with code 0, after the box was ticked, and UserAgreement2
        // is never written.
        QCOMPARE(env->quits, QList<int>({0}));
        QCOMPARE(modPalisade::getPrefsData("UserAgreement2", "unset"), QStringLiteral("unset"));
    }
};

QTEST_MAIN(tst_agreement)
#include "tst_agreement.moc"
