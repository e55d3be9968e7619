// Window translation by control-name keys and the writer of language-file lines,
// on a test window with a control array, a tab panel, a toolbar and two menu levels.
#include "MainWindowFixture.h"
#include "TestEnv.h"

#include "core/modDoLivery.h"
#include "core/modLivery.h"
#include "localization/modLanguages.h"
#include "monitor/frmMain.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QScopeGuard>
#include <QtTest>

using namespace modLanguages;
using platform::addControl;

namespace {

// The test window: every kind of thing translation and the writer visit, created
// in this order.
struct TestWindow {
    // Owns the whole window; every pointer below points at a child that Qt parenting keeps alive
    // only as long as this window exists, so none may outlive the TestWindow.
    std::unique_ptr<QMainWindow> window{new QMainWindow};
    QLabel* lblName = nullptr;
    QGroupBox* grpMode = nullptr;
    // Element 2 stays null because the control array is built without index 2; texts() reads only
    // elements 0, 1 and 3, so a null here is expected.
    QRadioButton* rbMode[4] = {};
    QLineEdit* txtField = nullptr;
    QTabWidget* tabs = nullptr;
    QCheckBox* chkDeep = nullptr;
    // Translation sets no text on this control even though the language has a line for it
    // (kGermanTexts expects ""), and the writer gives it no line.
    platform::ImageWell* imgLogo = nullptr;
    QPushButton* cmdGo = nullptr;
    // Translation does set this button's text ("Starten"), but the writer leaves it out, so
    // writerLinesTranslateAFreshWindowAlike has to expect its design text.
    platform::PictureButton* cmdLaunch = nullptr;
    QToolBar* tbMain = nullptr;
    QMenu* fileMenu = nullptr;
    QMenu* recentMenu = nullptr;
    QMenu* helpMenu = nullptr;

    // kDesignLines lists the writer's lines in the order the things are created here. Moving a
    // control changes where its line appears, and writerGivesTheExactLines then fails.
    TestWindow()
    {
        QMainWindow* w = window.get();
        w->setWindowTitle("Test Window");
        auto* central = new QWidget(w);
        w->setCentralWidget(central);
        // addControl registers the widget with the window under the given name and returns the
        // same pointer, typed. That name, upper-cased, becomes the key after the window key, as in
        // FRMTEST_LBLNAME.
        lblName = addControl(w, new QLabel("Name:", central), "lblName");
        grpMode = addControl(w, new QGroupBox(central), "grpMode");
        // A control array with no element 2.
        for (int i : {0, 1, 3})
            rbMode[i] = addControl(w, new QRadioButton(i == 0 ? "Off" : i == 1 ? "Auto" : "Manual", grpMode), "rbMode", i);
        // The text typed into a line edit is neither translated (kGermanTexts keeps "typed text")
        // nor written as a line.
        txtField = addControl(w, new QLineEdit("typed text", central), "txtField");
        // The panel's own key TABPANEL1 changes nothing visible. Each tab is keyed by the panel
        // name plus its index, so tab 0 reads TABPANEL10 and tab 1 reads TABPANEL11.
        tabs = addControl(w, new QTabWidget(central), "TabPanel1");
        tabs->addTab(new QWidget, "First");
        auto* second = new QWidget;
        tabs->addTab(second, "Second");
        // The check box sits inside the second tab page, not in the central widget, so it shows
        // that translation and the writer reach controls nested in a tab page.
        chkDeep = addControl(w, new QCheckBox("Deep box", second), "chkDeep");
        imgLogo = addControl(w, new platform::ImageWell(central), "imgLogo");
        cmdGo = addControl(w, new QPushButton("Go", central), "cmdGo");
        cmdLaunch = addControl(w, new platform::PictureButton(central), "cmdLaunch");
        cmdLaunch->setText("Launch");

        // The toolbar itself gets no line and ignores FRMTEST_TBMAIN. Its actions are looked up by
        // their object names instead.
        tbMain = addControl(w, new QToolBar(w), "tbMain");
        w->addToolBar(tbMain);
        tbMain->addAction("Refresh")->setObjectName("tiRefresh");
        tbMain->addSeparator();
        tbMain->addAction("Mail")->setObjectName("tiMail");
        // This line edit has no registered name, and no design line or translated text comes from
        // it.
        tbMain->addWidget(new QLineEdit("in the toolbar"));

        auto* bar = new QMenuBar(w);
        w->setMenuBar(bar);
        // The writer drops a single ampersand, so "&File" is written as "File" under FILEMENU, the
        // key taken from the object name set next.
        fileMenu = bar->addMenu("&File");
        fileMenu->setObjectName("FileMenu");
        fileMenu->addAction("Connection Settings")->setObjectName("mnuProxy");
        // This separator carries a name, yet kDesignLines holds no line for it.
        fileMenu->addSeparator()->setObjectName("UntitledSeparator");
        // A submenu's title is keyed by the submenu's object name, so mnuRecent is both translated
        // ("Zuletzt") and written ("Recent").
        recentMenu = fileMenu->addMenu("Recent");
        recentMenu->setObjectName("mnuRecent");
        // An item one menu level down is neither translated (kGermanTexts keeps "Old file" despite
        // FRMTEST_MNUOLD) nor written.
        recentMenu->addAction("Old file")->setObjectName("mnuOld");
        fileMenu->addAction("&Quit")->setObjectName("FileQuit");
        helpMenu = bar->addMenu("&Help");
        helpMenu->setObjectName("mnuHelp");
        helpMenu->addAction("View &Help")->setObjectName("mnuViewHelp");
    }

    // findChild searches recursively by object name and returns null when nothing matches. texts()
    // dereferences the result, so every name it asks for must exist.
    QAction* action(QObject* parent, const char* name) const { return parent->findChild<QAction*>(name); }

    // Every text the window shows, by the thing's name.
    QMap<QString, QString> texts() const
    {
        // The map keys are labels the tests use. Most equal control names, but "title", "tab0" and
        // "tab1" name no control.
        return {
            {"title", window->windowTitle()},
            {"lblName", lblName->text()},
            {"grpMode", grpMode->title()},
            {"rbMode", rbMode[0]->text()},
            {"rbMode1", rbMode[1]->text()},
            {"rbMode3", rbMode[3]->text()},
            {"txtField", txtField->text()},
            {"tab0", tabs->tabText(0)},
            {"tab1", tabs->tabText(1)},
            {"chkDeep", chkDeep->text()},
            {"imgLogo", imgLogo->text()},
            {"cmdGo", cmdGo->text()},
            {"cmdLaunch", cmdLaunch->text()},
            {"tiRefresh", action(tbMain, "tiRefresh")->text()},
            {"tiMail", action(tbMain, "tiMail")->text()},
            {"FileMenu", fileMenu->title()},
            {"mnuProxy", action(fileMenu, "mnuProxy")->text()},
            {"mnuRecent", recentMenu->title()},
            {"mnuOld", action(recentMenu, "mnuOld")->text()},
            {"FileQuit", action(fileMenu, "FileQuit")->text()},
            {"mnuHelp", helpMenu->title()},
            {"mnuViewHelp", action(helpMenu, "mnuViewHelp")->text()},
        };
    }
};

// A whole language for the test window, in upper-case keys as the files write them.
const QStringList kGerman = {
    "<FRMTEST_CAPTION>Testfenster</FRMTEST_CAPTION>",
    "<FRMTEST_LBLNAME>Name (de):</FRMTEST_LBLNAME>",
    "<FRMTEST_GRPMODE>Modus</FRMTEST_GRPMODE>",
    "<FRMTEST_RBMODE>Aus</FRMTEST_RBMODE>",
    "<FRMTEST_RBMODE1>Automatisch</FRMTEST_RBMODE1>",
    "<FRMTEST_RBMODE2>Nie benutzt</FRMTEST_RBMODE2>",
    "<FRMTEST_RBMODE3>Von Hand</FRMTEST_RBMODE3>",
    "<FRMTEST_TXTFIELD>Kein Text</FRMTEST_TXTFIELD>",
    "<FRMTEST_TABPANEL1>Ganzes Register</FRMTEST_TABPANEL1>",
    "<FRMTEST_TABPANEL10>Erste</FRMTEST_TABPANEL10>",
    "<FRMTEST_TABPANEL11>Zweite</FRMTEST_TABPANEL11>",
    "<FRMTEST_CHKDEEP>Tiefes Kästchen</FRMTEST_CHKDEEP>",
    "<FRMTEST_IMGLOGO>Kein Bild</FRMTEST_IMGLOGO>",
    "<FRMTEST_CMDGO>Los</FRMTEST_CMDGO>",
    "<FRMTEST_CMDLAUNCH>Starten</FRMTEST_CMDLAUNCH>",
    "<FRMTEST_TBMAIN>Keine Leiste</FRMTEST_TBMAIN>",
    "<FRMTEST_TIREFRESH>Aktualisieren</FRMTEST_TIREFRESH>",
    "<FRMTEST_TIMAIL>Post</FRMTEST_TIMAIL>",
    "<FRMTEST_FILEMENU>Datei</FRMTEST_FILEMENU>",
    "<FRMTEST_MNUPROXY>Verbindung</FRMTEST_MNUPROXY>",
    "<FRMTEST_MNURECENT>Zuletzt</FRMTEST_MNURECENT>",
    "<FRMTEST_MNUOLD>Alte Datei</FRMTEST_MNUOLD>",
    "<FRMTEST_FILEQUIT>Beenden</FRMTEST_FILEQUIT>",
    "<FRMTEST_MNUHELP>Hilfe</FRMTEST_MNUHELP>",
    "<FRMTEST_MNUVIEWHELP>Hilfe anzeigen</FRMTEST_MNUVIEWHELP>",
};

// These are the texts after kGerman. The line edit, the image control and the second-level menu
// item keep their own texts. The RBMODE2 line has no control to land on, and TABPANEL1 and TBMAIN
// show nowhere.
const QMap<QString, QString> kGermanTexts = {
    {"title", "Testfenster"}, {"lblName", "Name (de):"}, {"grpMode", "Modus"}, {"rbMode", "Aus"},
    {"rbMode1", "Automatisch"}, {"rbMode3", "Von Hand"}, {"txtField", "typed text"}, {"tab0", "Erste"},
    {"tab1", "Zweite"}, {"chkDeep", "Tiefes Kästchen"}, {"imgLogo", ""}, {"cmdGo", "Los"}, {"cmdLaunch", "Starten"},
    {"tiRefresh", "Aktualisieren"}, {"tiMail", "Post"}, {"FileMenu", "Datei"}, {"mnuProxy", "Verbindung"},
    {"mnuRecent", "Zuletzt"}, {"mnuOld", "Old file"}, {"FileQuit", "Beenden"}, {"mnuHelp", "Hilfe"},
    {"mnuViewHelp", "Hilfe anzeigen"},
};

// What the language-file writer gives for the test window at its design texts.
const QString kDesignLines = QStringLiteral(
    "<FRMTEST_CAPTION>Test Window</FRMTEST_CAPTION>\n"
    "<FRMTEST_LBLNAME>Name:</FRMTEST_LBLNAME>\n"
    "<FRMTEST_RBMODE>Off</FRMTEST_RBMODE>\n"
    "<FRMTEST_RBMODE1>Auto</FRMTEST_RBMODE1>\n"
    "<FRMTEST_RBMODE3>Manual</FRMTEST_RBMODE3>\n"
    "<FRMTEST_TABPANEL10>First</FRMTEST_TABPANEL10>\n"
    "<FRMTEST_TABPANEL11>Second</FRMTEST_TABPANEL11>\n"
    "<FRMTEST_CHKDEEP>Deep box</FRMTEST_CHKDEEP>\n"
    "<FRMTEST_CMDGO>Go</FRMTEST_CMDGO>\n"
    "<FRMTEST_TIREFRESH>Refresh</FRMTEST_TIREFRESH>\n"
    "<FRMTEST_TIMAIL>Mail</FRMTEST_TIMAIL>\n"
    "<FRMTEST_FILEMENU>File</FRMTEST_FILEMENU>\n"
    "<FRMTEST_MNUPROXY>Connection Settings</FRMTEST_MNUPROXY>\n"
    "<FRMTEST_MNURECENT>Recent</FRMTEST_MNURECENT>\n"
    "<FRMTEST_FILEQUIT>Quit</FRMTEST_FILEQUIT>\n"
    "<FRMTEST_MNUHELP>Help</FRMTEST_MNUHELP>\n"
    "<FRMTEST_MNUVIEWHELP>View Help</FRMTEST_MNUVIEWHELP>\n");

} // namespace

// Each slot builds its own window or opens the main window. The language globals it sets are reset
// before every slot by init().
class tst_translation : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

private slots:
    // Runs once for the whole class, so the environment, the brand data and the messages are
    // shared by every slot below.
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        modDoLivery::doLivery();
        setMessages();
    }
    // translateForm reads aLangData and bNoTrans and writes lvCaptionLocal. These are
    // process-wide, and any test that sets them would otherwise leak into the next one.
    void init()
    {
        aLangData.clear();
        bNoTrans = false;
        lvCaptionLocal.clear();
    }

    void translatesEveryKindUnderItsKey()
    {
        TestWindow t;
        // This snapshot is used only at the end, to show that the untranslated menu item still
        // holds its design text.
        QMap<QString, QString> design = t.texts();
        aLangData = kGerman;
        translateForm(t.window.get(), "FRMTEST");
        QCOMPARE(t.texts(), kGermanTexts);
        // The mixed-case window key finds the same upper-case lines.
        TestWindow u;
        // aLangData still holds kGerman from above. The lower-case window key is matched against
        // upper-case lines.
        translateForm(u.window.get(), "frmTest");
        QCOMPARE(u.texts(), kGermanTexts);
        QCOMPARE(design["mnuOld"], kGermanTexts["mnuOld"]);
    }

    void partialLanguageChangesOnlyItsKeys()
    {
        TestWindow t;
        QMap<QString, QString> expected = t.texts();
        // An empty line is ignored, and lines may come in any order. Only the two keys present
        // change their things.
        aLangData = {"", "<FRMTEST_RBMODE1>Automatisch</FRMTEST_RBMODE1>", "<FRMTEST_CAPTION>Testfenster</FRMTEST_CAPTION>"};
        translateForm(t.window.get(), "FRMTEST");
        expected["rbMode1"] = "Automatisch";
        expected["title"] = "Testfenster";
        QCOMPARE(t.texts(), expected);
    }

    void captionsShowAsWrittenNeverAsMarkup()
    {
        // Language files may come from the translation service: a caption holding
        // markup is shown as the characters it is, not rendered (no pictures, no links).
        TestWindow t;
        // The translated caption holds markup, and the label must show it character for character.
        aLangData = {"<FRMTEST_LBLNAME><img src=\"file:///etc/hostname\"><b>Name</b></FRMTEST_LBLNAME>"};
        translateForm(t.window.get(), "FRMTEST");
        QCOMPARE(t.lblName->text(), QStringLiteral("<img src=\"file:///etc/hostname\"><b>Name</b>"));
        // Translation puts the label into plain-text format, so the markup is never interpreted.
        QCOMPARE(t.lblName->textFormat(), Qt::PlainText);
    }

    void blankTitleLeavesTheTitle()
    {
        TestWindow t;
        // A title made only of blanks leaves the design title in place rather than blanking the
        // window.
        aLangData = {"<FRMTEST_CAPTION>   </FRMTEST_CAPTION>"};
        translateForm(t.window.get(), "FRMTEST");
        QCOMPARE(t.window->windowTitle(), QStringLiteral("Test Window"));
    }

    void languageWithoutAKeyShowsTheBuiltInText()
    {
        TestWindow t;
        const QMap<QString, QString> design = t.texts();
        aLangData = kGerman;
        translateForm(t.window.get(), "FRMTEST");
        // The program writes a text of its own after the translation: it stays.
        t.cmdGo->setText("Busy");

        // This language lacks most keys. Things without a key go back to their design text, except
        // cmdGo, whose program-set "Busy" is kept, and the title.
        aLangData = {"<FRMTEST_LBLNAME>Nom :</FRMTEST_LBLNAME>", "<FRMTEST_TIMAIL>Courrier</FRMTEST_TIMAIL>"};
        translateForm(t.window.get(), "FRMTEST");
        QMap<QString, QString> expected = design;
        expected["lblName"] = "Nom :";
        expected["tiMail"] = "Courrier";
        expected["cmdGo"] = "Busy";
        expected["title"] = "Testfenster";  // titles are the windows' own business
        QCOMPARE(t.texts(), expected);

        // And back to the full language.
        aLangData = kGerman;
        translateForm(t.window.get(), "FRMTEST");
        expected = kGermanTexts;
        expected["cmdGo"] = "Los";
        QCOMPARE(t.texts(), expected);
    }

    void switchedOffTranslationChangesNothing()
    {
        TestWindow t;
        const QMap<QString, QString> design = t.texts();
        // The LVPROGNAME line is added so the test can check that even the program name is skipped
        // while translation is off.
        aLangData = kGerman + QStringList{"<LVPROGNAME>Korvane (de)</LVPROGNAME>"};
        bNoTrans = true;
        translateForm(t.window.get(), "FRMTEST");
        QCOMPARE(t.texts(), design);
        // Switched off, translation does not touch lvCaptionLocal, which init() left empty.
        QCOMPARE(lvCaptionLocal, QString());
        bNoTrans = false;
        translateForm(t.window.get(), "FRMTEST");
        QCOMPARE(lvCaptionLocal, QStringLiteral("Korvane (de)"));
    }

    void programNameInTheLanguageTitlesOnlyTheMainWindow()
    {
        TestWindow t;
        aLangData = {"<LVPROGNAME>Korvane (de)</LVPROGNAME>"};
        // lvCustID is restored before any comparison, so a failing QCOMPARE cannot leave customer
        // number 6 behind for later tests.
        const qint32 custID = modLivery::lvCustID;
        modLivery::lvCustID = 6;
        translateForm(t.window.get(), "FRMTEST");
        modLivery::lvCustID = custID;
        QCOMPARE(lvCaptionLocal, QStringLiteral("Korvane (de)"));
        // With customer number 6 the program name is stored in lvCaptionLocal, but only the window
        // keyed FRMMAIN takes it as a title, so this window keeps its own.
        QCOMPARE(t.window->windowTitle(), QStringLiteral("Test Window"));
    }

    // The main window: with customer number 6 a program name in the language titles
    // it, unless the language titles the window itself.
    void mainWindowTitleFromTheProgramName_data()
    {
        // Each row gives a customer number, the language lines and the title expected after
        // translating the main window.
        QTest::addColumn<int>("custId");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("title");
        const QString name = "<LVPROGNAME>Korvane (de)</LVPROGNAME>";
        const QString caption = "<FRMMAIN_CAPTION>Adressen</FRMMAIN_CAPTION>";
        QTest::newRow("brand 6, program name") << 6 << QStringList{name} << "Korvane (de)";
        QTest::newRow("brand 6, window title too") << 6 << QStringList{name, caption} << "Adressen";
        // With no program name in the language, the main window keeps the design title it opened
        // with.
        QTest::newRow("brand 6, no program name") << 6 << QStringList{} << "Korvane";
        // Any customer number other than 6 ignores the program name, so the design title stays.
        QTest::newRow("another brand") << 8129 << QStringList{name} << "Korvane";
    }
    void mainWindowTitleFromTheProgramName()
    {
        QFETCH(int, custId);
        QFETCH(QStringList, lines);
        QFETCH(QString, title);
        // The guard discards the main window and reruns doLivery even when a QCOMPARE returns
        // early. This undoes the lvCustID written below.
        TestEnv::setUpCore();
        const auto restore = qScopeGuard([] {
            discardMainWindow();
            modDoLivery::doLivery();
        });
        frmMain* w = openMainWindow();
        // Precondition: before translation the main window shows its design title.
        QCOMPARE(w->windowTitle(), QStringLiteral("Korvane"));
        modLivery::lvCustID = custId;
        aLangData = lines;
        translateForm(w, "FRMMAIN");
        QCOMPARE(w->windowTitle(), title);
    }

    // The main window's log headings come from the captions again at every
    // translation of the main window, also once translation is switched off.
    void mainWindowHeadingsFollowTheCaptionsWhileSwitchedOff()
    {
        TestEnv::setUpCore();
        const auto restore = qScopeGuard([] { discardMainWindow(); });
        frmMain* w = openMainWindow();
        // This is the check box's design text. It must survive the translation below because
        // translation is switched off.
        const QString status = w->chkStartMin->text();
        QCOMPARE(w->lstIPs->heading(0), QStringLiteral("IP Address"));
        bNoTrans = true;
        // MSG_INIT01 to MSG_INIT03 become the headings of lstIPs columns 0 to 2. The other two
        // lines test that nothing else is translated.
        aLangData = {"<MSG_INIT01>IP-Adresse</MSG_INIT01>", "<MSG_INIT02>Datum</MSG_INIT02>",
                     "<MSG_INIT03>Typ</MSG_INIT03>", "<FRMMAIN_CAPTION>Adressen</FRMMAIN_CAPTION>",
                     "<FRMMAIN_CHKSTARTMIN>Versteckt starten</FRMMAIN_CHKSTARTMIN>"};
        translateForm(w, "frmMain");
        QCOMPARE(w->lstIPs->heading(0), QStringLiteral("IP-Adresse"));
        QCOMPARE(w->lstIPs->heading(1), QStringLiteral("Datum"));
        QCOMPARE(w->lstIPs->heading(2), QStringLiteral("Typ"));
        // Nothing else is translated.
        QCOMPARE(w->windowTitle(), QStringLiteral("Korvane"));
        QCOMPARE(w->chkStartMin->text(), status);
    }

    // The writer reads the window's current texts and gives one line per written thing, each
    // ending in a newline.
    void writerGivesTheExactLines()
    {
        TestWindow t;
        // The mixed-case key comes out upper-cased in every line.
        QCOMPARE(getLangXML(t.window.get(), "frmTest"), kDesignLines);
        // Reading changes nothing, so a second call gives the same.
        QCOMPARE(getLangXML(t.window.get(), "FRMTEST"), kDesignLines);
    }

    // Each row sets one thing's text and names the single line the writer should then give for it
    // in place of its design line. An empty line column means the thing is skipped.
    void writerSkipsAndKeeps_data()
    {
        QTest::addColumn<QString>("thing");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");  // the line it gives; empty: none
        QTest::newRow("empty caption") << "lblName" << "" << "";
        QTest::newRow("Untitled") << "lblName" << "untitled" << "";
        QTest::newRow("separator text") << "cmdGo" << "-" << "";
        // A single blank is skipped, but two blanks are written as they are.
        QTest::newRow("one blank") << "cmdGo" << " " << "";
        QTest::newRow("two blanks") << "cmdGo" << "  " << "<FRMTEST_CMDGO>  </FRMTEST_CMDGO>";
        QTest::newRow("less-than kept") << "lblName" << "a<b>c" << "<FRMTEST_LBLNAME>a<b>c</FRMTEST_LBLNAME>";
        // The skip check sees "&" as non-empty and so writes a line. The ampersand is then
        // dropped, which leaves an empty value.
        QTest::newRow("single ampersand") << "cmdGo" << "&" << "<FRMTEST_CMDGO></FRMTEST_CMDGO>";
        // Both ampersands of "&&" are removed, so "Save && go" is written as "Save  go" with two
        // blanks.
        QTest::newRow("doubled ampersand") << "cmdGo" << "Save && go" << "<FRMTEST_CMDGO>Save  go</FRMTEST_CMDGO>";
        // The group box has no design title and so no design line. Once it has a title, its line
        // follows LBLNAME, in creation order.
        QTest::newRow("group box caption") << "grpMode" << "Mode" << "<FRMTEST_GRPMODE>Mode</FRMTEST_GRPMODE>";
        // This text is skipped on a tab, while the next row shows the same text kept on a label.
        QTest::newRow("web-site tab") << "tab1" << "Korvane Website" << "";
        QTest::newRow("web-site caption on a label") << "lblName" << "Korvane Website"
                                                     << "<FRMTEST_LBLNAME>Korvane Website</FRMTEST_LBLNAME>";
        QTest::newRow("blank tab") << "tab0" << " " << "";
        QTest::newRow("Untitled tool button") << "tiMail" << "Untitled" << "";
        QTest::newRow("title Untitled") << "title" << "Untitled" << "";
        // Unlike a control's empty caption, an empty window title is still written as an empty
        // CAPTION line.
        QTest::newRow("empty title") << "title" << "" << "<FRMTEST_CAPTION></FRMTEST_CAPTION>";
        QTest::newRow("title of a blank") << "title" << " " << "<FRMTEST_CAPTION> </FRMTEST_CAPTION>";
        // Only the menu's own line disappears. Its items' lines are still written.
        QTest::newRow("empty menu keeps its items") << "FileMenu" << "" << "";
    }
    void writerSkipsAndKeeps()
    {
        QFETCH(QString, thing);
        QFETCH(QString, text);
        QFETCH(QString, line);
        TestWindow t;
        // This is the line the thing gives at its design text, which the row's line replaces in
        // the expected output.
        QString beforeLine;  // the design line this thing gives
        if (thing == "title") {
            t.window->setWindowTitle(text);
            beforeLine = "<FRMTEST_CAPTION>Test Window</FRMTEST_CAPTION>";
        } else if (thing == "tab0" || thing == "tab1") {
            const int j = thing == "tab0" ? 0 : 1;
            t.tabs->setTabText(j, text);
            beforeLine = j == 0 ? "<FRMTEST_TABPANEL10>First</FRMTEST_TABPANEL10>"
                                : "<FRMTEST_TABPANEL11>Second</FRMTEST_TABPANEL11>";
        } else if (thing == "tiMail") {
            t.action(t.tbMain, "tiMail")->setText(text);
            beforeLine = "<FRMTEST_TIMAIL>Mail</FRMTEST_TIMAIL>";
        } else if (thing == "FileMenu") {
            t.fileMenu->setTitle(text);
            beforeLine = "<FRMTEST_FILEMENU>File</FRMTEST_FILEMENU>";
        } else if (thing == "grpMode") {
            t.grpMode->setTitle(text);
            // The group box gives no design line, so the empty beforeLine sends the row's line to
            // the insert branch below.
            beforeLine = "";
        } else {
            // The lookup goes by registered name. QVERIFY returns from the slot if the name is
            // unknown.
            QObject* control = platform::findControl(t.window.get(), thing);
            QVERIFY(control);
            beforeLine = thing == "lblName" ? "<FRMTEST_LBLNAME>Name:</FRMTEST_LBLNAME>" : "<FRMTEST_CMDGO>Go</FRMTEST_CMDGO>";
            platform::setControlCaption(control, text);
        }
        // Splitting on '\n' leaves an empty last element, from the final newline.
        QStringList expected = kDesignLines.split('\n');
        if (beforeLine.isEmpty()) {
            // A control that gave no line: its line goes after the one before it.
            expected.insert(expected.indexOf("<FRMTEST_LBLNAME>Name:</FRMTEST_LBLNAME>") + 1, line);
        } else {
            // The replaced line must exist; a missing design line would otherwise index -1.
            const qsizetype at = expected.indexOf(beforeLine);
            QVERIFY(at >= 0);
            expected[at] = line;
        }
        // This drops the trailing empty element and any empty row line, which is a skipped thing.
        // The join plus '\n' then puts back the final newline, so the "empty caption" row expects
        // kDesignLines without its LBLNAME line.
        expected.removeAll(QString());
        QCOMPARE(getLangXML(t.window.get(), "FRMTEST"), expected.join('\n') + '\n');
    }

    void writerOfAnEmptyWindowGivesNothing()
    {
        // A plain widget with no registered controls, so only its title can give a line.
        QWidget bare;
        bare.setWindowTitle("Untitled");
        // A title of "Untitled" is skipped, and with nothing else to write the result is the empty
        // string.
        QCOMPARE(getLangXML(&bare, "FRMPROXY"), QString());
        bare.setWindowTitle("");
        QCOMPARE(getLangXML(&bare, "frmProxy"), QStringLiteral("<FRMPROXY_CAPTION></FRMPROXY_CAPTION>\n"));
    }

    void writerLinesTranslateAFreshWindowAlike()
    {
        TestWindow german;
        aLangData = kGerman;
        translateForm(german.window.get(), "FRMTEST");
        // These are the writer's lines for the translated window, ending in a newline.
        const QString lines = getLangXML(german.window.get(), "FRMTEST");

        TestWindow fresh;
        // Splitting leaves a trailing empty string. translateForm ignores it, as
        // partialLanguageChangesOnlyItsKeys shows for an empty line.
        aLangData = lines.split('\n');
        translateForm(fresh.window.get(), "FRMTEST");
        // Alike but for the picture button, which the writer leaves out.
        QMap<QString, QString> expected = german.texts();
        expected["cmdLaunch"] = "Launch";
        QCOMPARE(fresh.texts(), expected);
    }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(tst_translation)
#include "tst_translation.moc"
