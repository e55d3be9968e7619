// The language files: installing them from the Resources texts, the catalogue of
// language names and the loading of one language.
//
// The files look like XML but are read with plain tag searches that ignore letter
// case. Every reader here ends on a truncated or malformed file: a group without
// its closing tag runs to the end of the text, and a search that finds nothing
// stops the walk.
#include "localization/modLanguages.h"

#include "BuildConfig.h"
#include "core/modPalisade.h"
#include "core/modUsefulFunctions.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>

using platform::textEquals;
using platform::textFind;

namespace modLanguages {

namespace {

const QString kGroupOpen = QStringLiteral("<LANGUAGE_GROUP");
const QString kGroupClose = QStringLiteral("</LANGUAGE_GROUP>");
const QString kNameOpen = QStringLiteral("<LANGUAGE_NAME>");
const QString kNameClose = QStringLiteral("</LANGUAGE_NAME>");
const QString kVersionTag = QStringLiteral("<LOCALIZATION_FILE_VERSION>");
const QString kSourceTag = QStringLiteral("<TRANSLATION_SOURCE>");
const QString kItemsOpen = QStringLiteral("<TRANSLATION_ITEMS>");
const QString kItemsClose = QStringLiteral("</TRANSLATION_ITEMS>");
const QString kLangAttribute = QStringLiteral("xml:lang=");
const QString kEol = QStringLiteral("\n");

const QString kProgramFile = QStringLiteral("Localization.xml");
const QString kSharedFile = QStringLiteral("LocalizationGlobal.xml");
const QString kHelpFile = QStringLiteral("Help.xml");

// Offered when there is neither a program language file nor its Resources text.
const char* const kBuiltInLanguages[] = {
    "English - English", "Afrikaans - Afrikaans", "Albanian - Shqipe", "Arabic - العربية",
    "Armenian - Հայերեն", "Azerbaijani - Azərbaycan", "Basque - Euskal", "Belarusian - Беларуская",
    "Bulgarian - Български", "Catalan - Català", "Croatian - Hrvatski",
    "Chinese (Traditional) - 中文（繁體）", "Chinese (Simplified) - 中文（简体）", "Czech - Čeština",
    "Danish - Dansk", "Dutch - Nederlands", "Estonian - Estlands", "Filipino - Filipino",
    "Finnish - Suomi", "French - Français", "Galician - Galego", "Georgian - ქართული",
    "German - Deutsch", "Greek - Ελληνικά", "Hatian Creole - Hatian kreyòl", "Hebrew - עברית",
    "Hindi - हिन्दी", "Hungarian - Magyar", "Indonesian - Bahasa Indonesia", "Italian - Italiano",
    "Japanese - 日本語", "Korean - 한국어", "Latvian - Latviešu", "Lithuanian - Lietuvių",
    "Macedonian - Македонски", "Malay - Melayu", "Maltese - Malti", "Norwegian - Norsk",
    "Persian - فارسی", "Polish - Polish", "Portuguese - Português", "Romanian - Român",
    "Russian - Русский", "Serbian - Српски", "Slovak - Slovenský", "Slovenian - Slovenski",
    "Spanish - Español", "Swahili - Swahili", "Swedish - Svenska", "Thai - ไทย",
    "Turkish - Türkçe", "Ukrainian - Українська", "Urdu - اردو", "Vietnamese - Tiếng Việt",
    "Welsh - Cymru", "Yiddish - ייִדיש",
};

// Replaces the file as a whole: a failed write leaves the old file in place.
bool writeWhole(const QString& path, const QString& text)
{
    return platform::replaceFile(path, text.toUtf8());
}

// A display name reduced for matching: trimmed and cut at its first "-".
QString matchName(const QString& name)
{
    QString out = name.trimmed();
    const qsizetype dash = out.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        out = out.left(dash).trimmed();
    return out;
}

// The item text of a group: from its items tag to the closing items tag, or to
// the end of a group cut short.
QString groupItems(const QString& group)
{
    const qsizetype open = textFind(group, kItemsOpen);
    if (open < 0)
        return {};
    const qsizetype from = open + kItemsOpen.size();
    const qsizetype close = textFind(group, kItemsClose, from);
    return close < 0 ? group.mid(from) : group.mid(from, close - from);
}

// The first group of the text whose name matches; false when none does.
bool findGroup(const QString& text, const QString& wanted, QString& found)
{
    bool matched = false;
    scanLanguageGroups(text, [&](const QString& group) {
        QString name;
        if (languageGroupName(group, name) && textEquals(matchName(name), wanted)) {
            found = group;
            matched = true;
            return false;
        }
        return true;
    });
    return matched;
}

QString versionString()
{
    return QString::number(BuildConfig::versionMajor) + QString::number(BuildConfig::versionMinor);
}

} // namespace

QString LocalizationLocal()
{
    return platform::resourceText(QStringLiteral("Localization.txt"));
}

QString LocalizationGlobal()
{
    return platform::resourceText(QStringLiteral("LocalizationGlobal.txt"));
}

bool scanLanguageGroups(const QString& text, const std::function<bool(const QString& group)>& visit)
{
    qsizetype p = 0;
    while (p < text.size()) {
        const qsizetype s = textFind(text, kGroupOpen, p);
        if (s < 0)
            return true;
        // The end is looked for from p, as the opening tag is: a closing tag
        // standing before its opening tag gives an empty group and is passed.
        const qsizetype e = textFind(text, kGroupClose, p);
        if (e < 0) {
            // Cut short: the last group runs to the end of the text.
            visit(text.mid(s));
            return false;
        }
        p = e + kGroupClose.size();
        if (e < s)
            continue;
        if (!visit(text.mid(s, e - s)))
            return true;
    }
    return true;
}

bool languageGroupName(const QString& group, QString& name)
{
    return elementText(group, kNameOpen, kNameClose, name);
}

QString readLanguageFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

bool elementText(const QString& text, const QString& openTag, const QString& closeTag, QString& inner)
{
    const qsizetype a = textFind(text, openTag);
    if (a < 0)
        return false;
    const qsizetype from = a + openTag.size();
    const qsizetype b = textFind(text, closeTag, from);
    if (b < 0)
        return false;
    inner = text.mid(from, b - from);
    return true;
}

bool tagValue(const QString& text, const QString& tag, QString& value)
{
    const qsizetype at = textFind(text, tag);
    if (at < 0)
        return false;
    const qsizetype from = at + tag.size();
    qsizetype end = from;
    while (end < text.size()) {
        const QChar c = text.at(end);
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            break;
        ++end;
    }
    value = text.mid(from, end - from);
    return true;
}

void createLanguageFiles()
{
    const QString folder = modUsefulFunctions::getProgramFolder();
    if (folder.isEmpty())
        return;
    const QString version = versionString();
    const QString shared = folder + QLatin1Char('/') + kSharedFile;
    const QString program = folder + QLatin1Char('/') + kProgramFile;
    const QString help = folder + QLatin1Char('/') + kHelpFile;

    // "0.0", the default, holds a dot and so never equals a version: a first run
    // counts as a version change.
    if (modPalisade::getPrefsData(QStringLiteral("LangVersion"), QStringLiteral("0.0")) != version) {
        for (const QString& f : {shared, program, help})
            if (QFileInfo::exists(f))
                QFile::remove(f);
    }

    const bool oneMissing = !QFileInfo::exists(shared) || !QFileInfo::exists(program) || !QFileInfo::exists(help);
    const QString globalText = LocalizationGlobal();
    const QString localText = LocalizationLocal();
    if (!oneMissing || globalText.isEmpty() || localText.isEmpty())
        return;
    // A failed write ends the installation here; without the version saved the
    // next call tries again.
    if (!writeWhole(shared, globalText))
        return;
    if (!writeWhole(program, localText))
        return;
    modPalisade::savePrefsData(QStringLiteral("LangVersion"), version);
}

QList<QString> ListLangs()
{
    const QString folder = modUsefulFunctions::getProgramFolder();
    const QString program = folder.isEmpty() ? QString() : folder + QLatin1Char('/') + kProgramFile;

    const QString localText = LocalizationLocal();
    if (!program.isEmpty() && !localText.isEmpty())
        writeWhole(program, localText);

    QString list;
    if (!program.isEmpty() && QFileInfo::exists(program)) {
        scanLanguageGroups(readLanguageFile(program), [&](const QString& group) {
            QString name;
            if (languageGroupName(group, name))
                list += name + QLatin1Char('|');
            return true;
        });
    } else {
        for (const char* name : kBuiltInLanguages)
            list += QString::fromUtf8(name) + QLatin1Char('|');
    }
    if (list.isEmpty())
        return {};
    list.chop(1);
    // One left-to-right pass: two separators in a row become one, three become two.
    list.replace(QStringLiteral("||"), QStringLiteral("|"));
    return list.split(QLatin1Char('|'));
}

void LoadLang(const QString& name)
{
    QString wanted = name;
    const qsizetype star = wanted.indexOf(QLatin1Char('*'));
    if (star >= 0)
        wanted.remove(star, 1);
    wanted = matchName(wanted);

    const QString folder = modUsefulFunctions::getProgramFolder();
    if (folder.isEmpty())
        return;
    const QString program = folder + QLatin1Char('/') + kProgramFile;
    if (!QFileInfo::exists(program))
        return;

    const QString programText = readLanguageFile(program);
    QString value;
    if (tagValue(programText, kVersionTag, value))
        langVersion = value;

    const qsizetype at = textFind(programText, kLangAttribute);
    if (at >= 0) {
        const qsizetype gt = programText.indexOf(QLatin1Char('>'), at);
        const qsizetype length = gt < 0 ? 99 : qMin<qsizetype>(gt - at + 1, 99);
        QString code = programText.mid(at, length);
        code = platform::textReplace(code, kLangAttribute, QString());
        for (const char* drop : {"\"", "<", ">"})
            code.remove(QLatin1String(drop));
        strLangShort = code;
    } else {
        strLangShort.clear();
    }

    bool matched = false;
    QString programItems;
    QString group;
    if (findGroup(programText, wanted, group)) {
        matched = true;
        if (tagValue(group, kSourceTag, value))
            langTransSource = value;
        programItems = groupItems(group);
    }

    QString sharedItems;
    const QString shared = folder + QLatin1Char('/') + kSharedFile;
    if (QFileInfo::exists(shared)) {
        const QString sharedText = readLanguageFile(shared);
        if (tagValue(sharedText, kVersionTag, value))
            langVersionGlobal = value;
        if (findGroup(sharedText, wanted, group)) {
            matched = true;
            sharedItems = groupItems(group);
        }
    }

    // A language neither file has leaves the loaded lines as they are.
    if (!matched)
        return;
    QList<QString> lines = (programItems + kEol + sharedItems).split(kEol);
    // Files written with CR LF line ends load like LF ones.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    aLangData = lines;
}

} // namespace modLanguages
