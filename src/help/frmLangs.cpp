/*
 * Runs the language window: an editable list of the known languages, an OK button, and a set of
 * hidden tool buttons. Picking or typing a name loads that language and its help at once, then
 * translates this window and the window that called it, so the user can try a language before
 * choosing it. Only OK saves the name to the preferences and makes it strLang; closing without OK
 * leaves the confirmed name as it was. The hidden buttons compare the installed language version
 * with the service's and download newer files, open the add-translation page, make a language
 * file, and write the list of languages to a file.
 */
#include "help/frmLangs.h"

#include "core/modLivery.h"
#include "core/modPalisade.h"
#include "core/modProgramSpecific.h"
#include "core/modSocial.h"
#include "core/modUsefulFunctions.h"
#include "localization/modLanguages.h"
#include "platform/Browser.h"
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"
#include "platform/Files.h"
#include "platform/Launcher.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/Text.h"

#include <QDir>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>

QPointer<frmLangs> frmLangs::s_instance;

namespace {
const QString kKey = QStringLiteral("FRMLANGS");
const QString kEnglish = QStringLiteral("English - English");
constexpr int kWidth = 501;
// The hidden buttons sit at kHeight + 10 = 160, below the window's bottom edge.
constexpr int kHeight = 150;

// The major and minor number of a version text such as "1.10"; false unless it
// holds a "." and its first two pieces are numbers.
bool versionNumbers(const QString& version, qint32& major, qint32& minor)
{
    // Requiring a "." guarantees that the split gives at least two pieces, so pieces[1] exists.
    // For example, "1.10" gives 1 and 10, and "2.3.4" gives 2 and 3.
    if (!version.contains(QLatin1Char('.')))
        return false;
    const QList<QString> pieces = version.split(QLatin1Char('.'));
    if (!modUsefulFunctions::isNumeric(pieces[0]) || !modUsefulFunctions::isNumeric(pieces[1]))
        return false;
    major = modUsefulFunctions::cInt(pieces[0]);
    minor = modUsefulFunctions::cInt(pieces[1]);
    return true;
}
} // namespace

frmLangs* frmLangs::get()
{
    return openOnce(s_instance, [] { return new frmLangs(); });
}

frmLangs::frmLangs()
    : FramedWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                | Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(QStringLiteral("Languages"));
    setMinimumSize(64, 64);
    resize(kWidth, kHeight);
    platform::centreOnMainScreen(this);

    lblLanguage = platform::addControl(this, new QLabel(QStringLiteral("Language:"), this), QStringLiteral("lblLanguage"));
    cmbLang = platform::addControl(this, new QComboBox(this), QStringLiteral("cmbLang"));
    cmdOK = platform::addControl(this, new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdUpdates = platform::addControl(this, new QPushButton(QStringLiteral("Check for updates"), this),
                                      QStringLiteral("cmdUpdates"));
    cmdTrans = platform::addControl(this, new QPushButton(QStringLiteral("Add a translation"), this),
                                    QStringLiteral("cmdTrans"));
    imgBanner = platform::addControl(this, new platform::ImageWell(this), QStringLiteral("imgBanner"));
    txtProgramName = platform::addControl(this, new QLabel(QStringLiteral("Untitled"), imgBanner),
                                          QStringLiteral("txtProgramName"));
    PushButton1 = platform::addControl(this, new QPushButton(QStringLiteral("Make File"), this),
                                       QStringLiteral("PushButton1"));
    PushButton2 = platform::addControl(this, new QPushButton(QStringLiteral("List Langs"), this),
                                       QStringLiteral("PushButton2"));
    lblSource = platform::addControl(this, new QLabel(QStringLiteral("Translation Source: Human"), this),
                                     QStringLiteral("lblSource"));

    imgBanner->setPixmap(platform::resourcePicture(QStringLiteral("programbanner.jpg")));
    imgBanner->setGeometry(0, 0, kWidth, 73);
    QFont big = txtProgramName->font();
    big.setPointSize(20);
    txtProgramName->setFont(big);
    txtProgramName->setGeometry(12, 0, kWidth - 24, 73);
    txtProgramName->setAttribute(Qt::WA_TranslucentBackground);
    QPalette black = txtProgramName->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    txtProgramName->setPalette(black);

    lblLanguage->setGeometry(20, 92, 80, 22);
    // The list is editable but does not auto-complete, and typed text is never added as a new row.
    cmbLang->setEditable(true);
    cmbLang->setCompleter(nullptr);
    cmbLang->setInsertPolicy(QComboBox::NoInsert);
    cmbLang->setGeometry(100, 92, 290, 22);
    platform::keepTallEnoughForText(cmbLang);
    cmdOK->setGeometry(401, 90, 80, 26);
    lblSource->setGeometry(100, 118, 290, 18);
    // "Make File" at the bottom left; the other hidden buttons below the window's edge.
    PushButton1->setGeometry(0, kHeight - 22, 90, 22);
    cmdUpdates->setGeometry(20, kHeight + 10, 140, 26);
    cmdTrans->setGeometry(170, kHeight + 10, 140, 26);
    PushButton2->setGeometry(320, kHeight + 10, 90, 26);
    // None of the buttons becomes a default button, so Enter typed in the list does not press OK.
    for (QPushButton* b : {cmdOK, cmdUpdates, cmdTrans, PushButton1, PushButton2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // The tool buttons and the translation-source line start hidden; Event_Open hides the two tool
    // buttons again each time the window opens.
    for (QWidget* hidden : {static_cast<QWidget*>(cmdUpdates), static_cast<QWidget*>(cmdTrans),
                            static_cast<QWidget*>(PushButton1), static_cast<QWidget*>(PushButton2),
                            static_cast<QWidget*>(lblSource)})
        hidden->hide();

    // A language is loaded whenever the user picks a row, also the row already
    // shown (the loaded language may differ from it after a try closed without OK),
    // and at every edit the user types; never when the window fills the list.
    connect(cmbLang, &QComboBox::textActivated, this, &frmLangs::cmbLang_Change);
    connect(cmbLang->lineEdit(), &QLineEdit::textEdited, this, &frmLangs::cmbLang_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmLangs::cmdOK_Action);
    connect(cmdUpdates, &QPushButton::clicked, this, &frmLangs::cmdUpdates_Action);
    connect(cmdTrans, &QPushButton::clicked, this, &frmLangs::cmdTrans_Action);
    connect(PushButton1, &QPushButton::clicked, this, &frmLangs::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &frmLangs::PushButton2_Action);
}

QString frmLangs::sourceLine()
{
    using modLanguages::getCaption;
    // "Computer" and "Human" each get their own caption, and any other value, including an empty
    // one, is shown as unknown. The line reads as the MSG_TRANSSOURCE caption, then ": ", then the
    // kind.
    const QString& source = modLanguages::langTransSource;
    QString kind;
    if (platform::textEquals(source, QStringLiteral("Computer")))
        kind = getCaption(QStringLiteral("MSG_COMPUTER"));
    else if (!platform::textEquals(source, QStringLiteral("Human")))
        kind = getCaption(QStringLiteral("MSG_UNKNOWN"));
    else
        kind = getCaption(QStringLiteral("MSG_HUMAN"));
    return getCaption(QStringLiteral("MSG_TRANSSOURCE")) + QStringLiteral(": ") + kind;
}

void frmLangs::Event_Open()
{
    sFormName = kKey;
    modUsefulFunctions::SizeFormLoad(this, kKey);
    PushButton1->hide();
    PushButton2->hide();
    modUsefulFunctions::AdjustButtons(this);
    {
        // Showing the confirmed language loads nothing: it is loaded already.
        const QSignalBlocker quiet(cmbLang);
        cmbLang->clear();
        for (const QString& name : modLanguages::aLangList)
            cmbLang->addItem(name);
        // Shows the confirmed name even when it is not one of the listed rows.
        cmbLang->setEditText(modLanguages::strLang);
    }
    // Set before translateForm, which may then translate the window's other captions.
    lblSource->setText(sourceLine());
    modLanguages::translateForm(this, kKey);
    txtProgramName->setText(modLivery::lvProgName);
    // cmdUpdates is already hidden from the constructor; this keeps it hidden in store builds.
    if (modSocial::lvAppStore)
        cmdUpdates->hide();
}

void frmLangs::cmbLang_Change()
{
    // An empty name loads nothing.
    const QString name = cmbLang->currentText();
    if (name.isEmpty())
        return;
    if (!platform::textEquals(name, kEnglish))
        modLanguages::createLanguageFiles();
    // Loads the picked language and its help only; strLang and the saved preference change only on
    // OK.
    modLanguages::LoadLang(name);
    modLanguages::LoadHelp(name);
    modLanguages::translateForm(this, kKey);
    // Updated after LoadLang, so it reports the source of the language that was just loaded.
    lblSource->setText(sourceLine());
    // The calling window is translated again only when both its name and its pointer are set.
    if (!modLanguages::frmCallingName.isEmpty() && modLanguages::frmCalling)
        modLanguages::translateForm(modLanguages::frmCalling, modLanguages::frmCallingName);
}

void frmLangs::cmdOK_Action()
{
    // The text is saved as it stands, including a name typed by hand that is not in the list.
    const QString name = cmbLang->currentText();
    modPalisade::savePrefsData(QStringLiteral("Language"), name);
    modLanguages::strLang = name;
    // Cleared so that nothing later translates the calling window from here.
    modLanguages::frmCallingName.clear();
    close();
}

void frmLangs::cmdUpdates_Action()
{
    // The fetches wait, and they and the message boxes let a close through.
    const Wait wait(this);
    if (!wait.granted())
        return;
    using modLanguages::getCaption;
    // A failed check or an unreadable reply counts as no update, so the user sees the no-updates
    // message.
    if (!newLangVersion()) {
        platform::MsgBox(getCaption(QStringLiteral("MSG_NOUPDATES")));
        return;
    }
    // If any download fails, nothing is reloaded and no message is shown.
    if (!modLanguages::downloadLanguageFiles())
        return;
    // Reloads the confirmed language (strLang), not the name showing in the list.
    modLanguages::LoadLang(modLanguages::strLang);
    modLanguages::LoadHelp(modLanguages::strLang);
    platform::MsgBox(getCaption(QStringLiteral("MSG_LANGUAGEUPDATE")) + QLatin1Char(' ') + modLanguages::langVersion
                     + QLatin1Char('.'));
}

void frmLangs::cmdTrans_Action()
{
    platform::ShowURL(modLanguages::addTranslationAddress());
}

bool frmLangs::newLangVersion()
{
    // The service answers with its version before a "|". For example, remote "1.12" against
    // installed "1.9" has equal majors and 9 < 12, so it counts as an update.
    const QString address = modLanguages::translationService + QStringLiteral("/checkvers.asp?doc_id=")
                          + QString::number(modProgramSpecific::lvLanguageID) + QStringLiteral("&vers=")
                          + modLanguages::langVersion;
    const QString reply = modUsefulFunctions::getURLSource(address, nullptr, 0, 30);
    const qsizetype bar = reply.indexOf(QLatin1Char('|'));
    // A reply with no "|", such as an error text, means no update.
    if (bar < 0)
        return false;
    qint32 remoteMajor = 0, remoteMinor = 0, major = 0, minor = 0;
    if (!versionNumbers(reply.left(bar), remoteMajor, remoteMinor))
        return false;
    if (!versionNumbers(modLanguages::langVersion, major, minor))
        return false;
    // An installed file newer than the service's is kept: only a higher version
    // counts as an update, never a lower one.
    if (major != remoteMajor)
        return major < remoteMajor;
    return minor < remoteMinor;
}

void frmLangs::PushButton1_Action()
{
    // Set before the file is made, and still set if making the file fails.
    modLanguages::bNoTrans = true;
    if (!modProgramSpecific::makeLanguageFile())
        return;
    modLanguages::makeTransTemplate();
    modLanguages::LaunchTransWindows(QString());
}

void frmLangs::PushButton2_Action()
{
    QString text;
    for (const QString& name : modLanguages::aLangList)
        text += name + QLatin1Char('\n');
    // Written to the current directory, not to the program's folder, one language name per line.
    const QString path = QDir::current().filePath(QStringLiteral("langs.txt"));
    // A list that cannot be written is opened all the same, as it stands.
    platform::replaceFile(path, text.toUtf8());
    platform::launchFile(path, {});
}

void frmLangs::Event_Close()
{
    // Cleared so that the calling window is no longer translated from here once this window has
    // closed.
    modLanguages::frmCallingName.clear();
    modUsefulFunctions::SizeFormSave(this, sFormName, bMax, bMin);
}
