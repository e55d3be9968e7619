// The help loaders. The help of a language is HTML kept in a language group of a
// help file (Help.xml, HelpEN.xml, the built-in HelpEN.txt) or inside the
// APP_HELP_HTML element of the program's language file. A loader cuts it into
// chapters at its "<h1>" headings and builds one page: a table of contents with a
// link per chapter, then the chapters, each behind an anchor named after its title.
//
// Like the language files, help files are searched for tags without a parser and
// without regard to letter case; a truncated or malformed file ends the scan (see
// scanLanguageGroups) and at worst gives an empty page.
#include "localization/modLanguages.h"

#include "core/modLivery.h"
#include "core/modUsefulFunctions.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>

using platform::textEquals;
using platform::textFind;
using platform::textReplace;

namespace modLanguages {

namespace {

const QString kVersionTag = QStringLiteral("<LOCALIZATION_FILE_VERSION>");
const QString kItemsOpen = QStringLiteral("<TRANSLATION_ITEMS>");
const QString kItemsClose = QStringLiteral("</TRANSLATION_ITEMS>");
const QString kHelpOpen = QStringLiteral("<APP_HELP_HTML>");
const QString kHelpClose = QStringLiteral("</APP_HELP_HTML>");
const QString kChapter = QStringLiteral("<h1>");
const QString kChapterEnd = QStringLiteral("</h1>");
const QString kEnglish = QStringLiteral("English - English");

// The name with its first "*" taken out.
QString withoutFirstStar(const QString& name)
{
    QString out = name;
    const qsizetype star = out.indexOf(QLatin1Char('*'));
    if (star >= 0)
        out.remove(star, 1);
    return out;
}

// The version of the file becomes the help version; without one it stays.
void takeVersion(const QString& text)
{
    QString value;
    if (tagValue(text, kVersionTag, value))
        helpVersion = value;
}

// The group's name, exactly as written between its name tags.
bool groupNamed(const QString& group, const QString& wanted)
{
    QString name;
    return languageGroupName(group, name) && textEquals(name, wanted);
}

// The items of the first group of that name, compared whole and untrimmed. A
// matched group whose items element is missing or cut short gives empty help.
bool helpOfGroup(const QString& text, const QString& wanted, QString& help)
{
    bool found = false;
    scanLanguageGroups(text, [&](const QString& group) {
        if (!groupNamed(group, wanted))
            return true;
        found = true;
        if (!elementText(group, kItemsOpen, kItemsClose, help))
            help.clear();
        return false;
    });
    return found;
}

// The help inside the APP_HELP_HTML element of the first group of that name whose
// items hold one. A group of that name without the element is passed over, so a
// later group of the same name may still give the help.
bool helpElementOfGroup(const QString& text, const QString& wanted, QString& help)
{
    bool found = false;
    scanLanguageGroups(text, [&](const QString& group) {
        if (!groupNamed(group, wanted))
            return true;
        QString items;
        if (elementText(group, kItemsOpen, kItemsClose, items) && elementText(items, kHelpOpen, kHelpClose, help)) {
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

QString fillPlaceholders(const QString& text)
{
    QString out = textReplace(text, QStringLiteral("[ProgramName]"), modLivery::lvProgName);
    out = textReplace(out, QStringLiteral("[CompanyName]"), modLivery::lvCompany);
    out = textReplace(out, QStringLiteral("[Website]"), modLivery::lvWebsiteCaption);
    return textReplace(out, QStringLiteral("[WebsiteURL]"), modLivery::lvWebsiteURL);
}

QString withoutHelpTags(const QString& help)
{
    return textReplace(textReplace(help, kHelpOpen, QString()), kHelpClose, QString());
}

// The page of the help (placeholders already filled): the table of contents, then
// the help with an empty anchor before every chapter. The contents heading is
// always the English one.
QString buildPage(const QString& help, bool helveticaContents)
{
    const QList<QString> parts = platform::textSplit(help, kChapter);
    QString contents = QStringLiteral("<H1>") + getMessage(QStringLiteral("MSG_TOC")) + QStringLiteral("</H1>");
    QString body = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const qsizetype end = textFind(part, kChapterEnd);
        const QString title = end < 0 ? QString() : part.left(end);
        contents += QStringLiteral("<a href='#") + title + QStringLiteral("'>") + title + QStringLiteral("</a><BR>");
        body += QStringLiteral("<a name='") + title + QStringLiteral("'></a><h1>") + part;
    }
    if (helveticaContents)
        contents = QStringLiteral("<font face='Helvetica'><h3>") + contents + QStringLiteral("</h3></font>");
    const QString page = QStringLiteral("<HTML><HEAD><meta Content-Type: text/html; charset=utf-8></HEAD><BODY>")
                       + contents + body + QStringLiteral("</BODY></HTML>");
    return fillPlaceholders(page);
}


} // namespace

QString HelpEN()
{
    return platform::resourceText(QStringLiteral("HelpEN.txt"));
}

void LoadHelp(const QString& name)
{
    const QString wanted = withoutFirstStar(name);
    const QString folder = modUsefulFunctions::getProgramFolder();
    if (folder.isEmpty())
        return;
    const QString path = folder + QStringLiteral("/Help.xml");
    if (!QFileInfo::exists(path))
        return;
    const QString text = readLanguageFile(path);

    takeVersion(text);
    QString help;
    if (!helpOfGroup(text, wanted, help)) {
        strHelpFile.clear();
        return;
    }
    strHelpFile = buildPage(withoutHelpTags(fillPlaceholders(help)), true);
}

void LoadHelpLocal()
{
    const QString local = QDir::current().filePath(QStringLiteral("HelpEN.xml"));
    const QString text = QFileInfo::exists(local) ? readLanguageFile(local) : HelpEN();
    if (text.isEmpty())
        return;

    takeVersion(text);
    QString help;
    if (!helpOfGroup(text, kEnglish, help)) {
        strHelpFile.clear();
        return;
    }
    strHelpFile = buildPage(withoutHelpTags(fillPlaceholders(help)), false);
}

void LoadHelpLocalNew(const QString& name)
{
    const QString wanted = withoutFirstStar(name);
    const QString folder = modUsefulFunctions::getProgramFolder();
    if (folder.isEmpty())
        return;
    const QString path = folder + QStringLiteral("/Localization.xml");

    // The shipped text replaces the file as a whole; without a shipped text the
    // file the user has is kept rather than emptied.
    const QString shipped = LocalizationLocal();
    if (!shipped.isEmpty())
        platform::replaceFile(path, shipped.toUtf8());
    if (!QFileInfo::exists(path))
        return;
    const QString text = readLanguageFile(path);
    if (text.isEmpty())
        return;

    takeVersion(text);
    QString help;
    if (!helpElementOfGroup(text, wanted, help)) {
        strHelpFile.clear();
        return;
    }
    strHelpFile = buildPage(fillPlaceholders(help), false);
}

} // namespace modLanguages
