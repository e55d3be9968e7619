// The developer's translation tools behind the language window's hidden buttons:
// the program's English language file, made from the texts of its windows and its
// messages, and an empty translation template for twelve languages. Both go into
// the folder "Files" two levels above the working folder and are opened at once
// with their default application.
#include "core/modProgramSpecific.h"
#include "localization/modLanguages.h"

#include "core/modLivery.h"
#include "core/modUsefulFunctions.h"
#include "monitor/frmMain.h"
#include "notify/frmEmailSetup.h"
#include "platform/Browser.h"
#include "platform/Files.h"
#include "platform/Launcher.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "settings_windows/frmProgramSetup.h"
#include "settings_windows/frmProxy.h"
#include "settings_windows/frmWebsiteSetup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kEol = QStringLiteral("\n");

// The home page of a public machine-translation service.
const QString kMachineTranslation = QStringLiteral("http://translate.google.com");

// The folder "Files" in the parent of the working folder's parent, created when
// missing. Empty when the working folder lies less than two levels below the root
// (the tools then write nothing) or the folder cannot be made.
QString filesFolder()
{
    QDir dir = QDir::current();
    if (!dir.cdUp() || !dir.cdUp())
        return {};
    const QString folder = dir.filePath(QStringLiteral("Files"));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return {};
    return folder;
}

// The window through its accessor. One that the accessor makes now is opened as
// every opener opens it: left hidden, it would stay alive with the texts and the
// settings of this moment and be brought up later by the next opener of its kind.
// A window that was there already is left as it is (the main window may be kept
// in the status bar).
template <class W>
W* openedWindow()
{
    const QList<QWidget*> before = QApplication::topLevelWidgets();
    W* window = W::get();
    if (!before.contains(window))
        platform::showWindow(window);
    return window;
}

QString lines(std::initializer_list<const char*> texts)
{
    QString out;
    for (const char* t : texts)
        out += QString::fromUtf8(t) + kEol;
    return out;
}

} // namespace

namespace modProgramSpecific {

bool makeLanguageFile()
{
    const QString folder = filesFolder();
    if (folder.isEmpty())
        return false;
    const QString path = folder + QStringLiteral("/Translation") + QString::number(modLivery::lvProgNumber)
                       + QStringLiteral(".txt");

    QString text = lines({
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        "<XML_DIZ_INFO>",
        "<LOCALIZATION_FILE_INFO>",
        "<LOCALIZATION_FILE_VERSION>1.0</LOCALIZATION_FILE_VERSION>",
        "</LOCALIZATION_FILE_INFO>",
        "<DESCRIPTION>This files containts translations for program components that are shared by all of our "
        "programs.</DESCRIPTION>",
        "<VARIABLES>Items in brackets like [ProgramName] are variable and should not be translated</VARIABLES>",
        "<VERSION_NOTES>1.0 Added English</VERSION_NOTES>",
        R"(<LANGUAGE_GROUP xml:lang="en">)",
        "<LANGUAGE_NAME>English</LANGUAGE_NAME>",
        "<TRANSLATION_ITEMS>",
    });
    // Each window is taken just before its block, so one that is not open yet is
    // opened then (untranslated while the tool runs).
    text += modLanguages::getLangXML(openedWindow<frmMain>(), QStringLiteral("FRMMAIN"));
    text += modLanguages::getLangXML(openedWindow<frmEmailSetup>(), QStringLiteral("FRMEMAILSETUP"));
    text += modLanguages::getLangXML(openedWindow<frmWebsiteSetup>(), QStringLiteral("FRMWEBSITESETUP"));
    text += modLanguages::getLangXML(openedWindow<frmProgramSetup>(), QStringLiteral("FRMPROGRAMSETUP"));
    text += modLanguages::getLangXML(openedWindow<frmProxy>(), QStringLiteral("FRMPROXY"));
    text += getMessages();
    text += lines({"</TRANSLATION_ITEMS>", "</LANGUAGE_GROUP>"});

    if (!platform::replaceFile(path, text.toUtf8()))
        return false;
    platform::launchFile(path, {});
    return true;
}

} // namespace modProgramSpecific

namespace modLanguages {

namespace {

// The shared language file of the program's folder; empty when it is missing.
QString sharedLanguageText()
{
    const QString folder = modUsefulFunctions::getProgramFolder();
    if (folder.isEmpty())
        return {};
    return readLanguageFile(folder + QStringLiteral("/LocalizationGlobal.xml"));
}

// The language code that the shared language text gives the group of that name,
// or empty.
QString langShortIn(const QString& shared, const QString& name)
{
    const QString nameTag = QStringLiteral("<LANGUAGE_NAME>");
    const QString attribute = QStringLiteral("xml:lang=");
    QString code;
    scanLanguageGroups(shared, [&](const QString& group) {
        QString groupName;
        if (!languageGroupName(group, groupName) || !platform::textEquals(groupName, name))
            return true;
        // The last attribute before the name, within the group: the group's own.
        const qsizetype nameEnd = platform::textFind(group, nameTag) + nameTag.size();
        const QString head = group.left(nameEnd);
        qsizetype last = -1;
        for (qsizetype at = platform::textFind(head, attribute); at >= 0;
             at = platform::textFind(head, attribute, at + 1))
            last = at;
        if (last >= 0) {
            const QList<QString> parts = head.mid(last).split(QLatin1Char('"'));
            if (parts.size() > 1)
                code = parts[1];
        }
        return false;
    });
    return code;
}

} // namespace

void makeTransTemplate()
{
    const QString folder = filesFolder();
    if (folder.isEmpty())
        return;
    const QString path = folder + QStringLiteral("/Localization.txt");

    QString text = lines({
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        "<XML_DIZ_INFO>",
        "<LOCALIZATION_FILE_INFO>",
        "<LOCALIZATION_FILE_VERSION>1.00</LOCALIZATION_FILE_VERSION>",
        "</LOCALIZATION_FILE_INFO>",
    });
    text += QStringLiteral("<DESCRIPTION>This file contains translations for ") + modLivery::lvProgName
          + QStringLiteral(" software</DESCRIPTION>") + kEol;
    text += lines({
        "<VARIABLES>Items in brackets like [ProgramName] are variable and should not be translated</VARIABLES>",
        "</XML_DIZ_INFO>",
        "<VERSION_NOTES>1.0 Added English</VERSION_NOTES>",
    });
    // The shared language file is read once for all twelve codes.
    const QString shared = sharedLanguageText();
    for (const QString& name : ListLangsShort()) {
        const bool english = name == QLatin1String("English - English");
        text += QStringLiteral("<LANGUAGE_GROUP xml:lang=\"") + langShortIn(shared, name) + QStringLiteral("\">") + kEol;
        text += QStringLiteral("<LANGUAGE_NAME>") + name + QStringLiteral("</LANGUAGE_NAME>") + kEol;
        text += QStringLiteral("<TRANSLATION_SOURCE>") + (english ? QStringLiteral("Human") : QStringLiteral("Computer"))
              + QStringLiteral("</TRANSLATION_SOURCE>") + kEol;
        text += lines({"<TRANSLATION_ITEMS>", "", "</TRANSLATION_ITEMS>", "</LANGUAGE_GROUP>"});
    }

    if (!platform::replaceFile(path, text.toUtf8()))
        return;
    platform::launchFile(path, {});
}

void LaunchTransWindows(const QString& /*unused*/)
{
    platform::ShowURL(kMachineTranslation);
}

QList<QString> ListLangsShort()
{
    return {
        QStringLiteral("English - English"),
        QString::fromUtf8("Chinese (Simplified) - 中文（简体）"),
        QStringLiteral("Dutch - Nederlands"),
        QString::fromUtf8("French - Français"),
        QStringLiteral("German - Deutsch"),
        QStringLiteral("Italian - Italiano"),
        QString::fromUtf8("Japanese - 日本"),
        QString::fromUtf8("Korean - 한국의"),
        QString::fromUtf8("Portuguese - Português"),
        QString::fromUtf8("Russian - Русский"),
        QString::fromUtf8("Spanish - Español"),
        QStringLiteral("Swedish - Svenska"),
    };
}

QString getLangShort(const QString& name)
{
    return langShortIn(sharedLanguageText(), name);
}

} // namespace modLanguages
