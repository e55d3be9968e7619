#pragma once
// Localization: the built-in English message table, the language files, caption
// lookup and the translation of windows by control-name keys.
#include "BuildConfig.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <QString>
#include <QWidget>

namespace modLanguages {

// Module state, for the whole run.
inline QList<QString> aLangData;          // the loaded language's item lines
inline QList<QString> aLangList;          // the language display names offered
inline QString strLang;                   // the current language's display name
inline bool bChoseLang = false;
inline QPointer<QWidget> frmCalling;      // the window that opened the language window
inline QString frmCallingName;
inline QList<QString> aMessages;          // the built-in table: "KEY|text" entries
inline QString langVersion = QStringLiteral("0");
inline QString langVersionGlobal = QStringLiteral("0");
inline QString strHelpFile;
inline QString helpVersion = QStringLiteral("1");
inline QString langTransSource = QStringLiteral("Human");
inline QString strLangShort = QStringLiteral("en");
inline bool bNoTrans = false;             // set by the developer tool: windows stay untranslated
inline QString lvCaptionLocal;            // the program name in the current language

// Built-in message table.
void setMessages();
QString getMessage(const QString& key);
void myMsgBox(const QString& id);

// Caption lookup.
QString getCaption(const QString& key);
// For the program's own keys that the built-in table does not hold: the caption
// from the language files, or the English text given when they have none.
QString getCaptionOr(const QString& key, const QString& english);
QString constLang(const QString& language);

// Language files and catalogue.
void createLanguageFiles();
QList<QString> ListLangs();
void LoadLang(const QString& name);

// The two language texts shipped in the Resources folder (Localization.txt and
// LocalizationGlobal.txt), read once per run; empty when missing.
QString LocalizationLocal();
QString LocalizationGlobal();
// The built-in English help shipped in the Resources folder (HelpEN.txt), read once
// per run; empty when missing.
QString HelpEN();

// Walks the language groups of a language-file text in file order, handing each
// group's text (from "<LANGUAGE_GROUP" up to its closing tag) to the visitor until
// the visitor returns false. A truncated or malformed text ends the walk; it never
// loops or reads past the end. A group cut short (no closing tag after its start)
// is handed over as it stands, running to the end of the text, and the walk then
// returns false; otherwise true.
bool scanLanguageGroups(const QString& text, const std::function<bool(const QString& group)>& visit);
// The display name of a group, exactly as written between its first name tags;
// false when they are missing.
bool languageGroupName(const QString& group, QString& name);
// A language or help file whole, as UTF-8 text; empty when it cannot be opened.
QString readLanguageFile(const QString& path);
// The text between the first opening tag and the first closing tag after it, or
// false when either is missing. Tags are found without regard to letter case.
bool elementText(const QString& text, const QString& openTag, const QString& closeTag, QString& inner);
// The text after the first occurrence of the tag up to the next "<", ">" or line
// end (a version or source tag left open gives the rest of its line); false when
// the tag is missing.
bool tagValue(const QString& text, const QString& tag, QString& value);

// Window translation and its writer twin.
void translateForm(QWidget* window, const QString& windowKey);
QString getLangXML(QWidget* window, const QString& windowKey);

// Help: each loader leaves the help page of one language in strHelpFile and the
// version of the file it read in helpVersion.
// From Help.xml of the program's folder (the installed or downloaded help).
void LoadHelp(const QString& name);
// The English help: HelpEN.xml of the working folder, else the built-in HelpEN.txt.
void LoadHelpLocal();
// From the help held in the language's group of the shipped language text, which
// first replaces Localization.xml of the program's folder.
void LoadHelpLocalNew(const QString& name);

// The translation web service. Its base address (scheme and host, no trailing "/");
// tests point it at a server of their own.
inline QString translationService = QStringLiteral("http://") + QString::fromUtf8(BuildConfig::translationHost);
// Downloads of the program language file, the help file and the shared language
// file into the program's folder; true when the file was written. A reply replaces
// a file only when it arrived whole: status 200 and a language-file document.
bool DownloadLanguageLocal();
bool DownloadLanguageHelp();
bool downloadLanguageShared();
// The help file when it is missing, then both language files; true when every
// download it ran succeeded.
bool downloadLanguageFiles();
// The address of the service's page for adding a translation.
QString addTranslationAddress();
// A fragment for the brand's website addresses that has the site shown in the
// current language ("#googtrans/en/" and the language code) where the site
// translates itself; empty for English or another website.
QString webLangString();

// Developer tools behind the language window's hidden buttons.
// Writes the empty translation template "Localization.txt" for the twelve template
// languages into the folder "Files" two levels above the working folder, and opens it.
void makeTransTemplate();
// Opens a machine-translation page in the browser; the argument is not used.
void LaunchTransWindows(const QString& unused);
// The twelve language names of the translation template, in order.
QList<QString> ListLangsShort();
// The language code the shared language file gives the group of that name, or empty.
QString getLangShort(const QString& name);

} // namespace modLanguages
