#pragma once
// Localization: the built-in English message table, the language files, caption
// lookup and the translation of windows by control-name keys.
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
QString constLang(const QString& language);

// Language files and catalogue.
void createLanguageFiles();
QList<QString> ListLangs();
void LoadLang(const QString& name);

// The two language texts shipped in the Resources folder (Localization.txt and
// LocalizationGlobal.txt), read once per run; empty when missing.
QString LocalizationLocal();
QString LocalizationGlobal();

// Walks the language groups of a language-file text in file order, handing each
// group's text (from "<LANGUAGE_GROUP" up to its closing tag) to the visitor until
// the visitor returns false. A truncated or malformed text ends the walk; it never
// loops or reads past the end.
void scanLanguageGroups(const QString& text, const std::function<bool(const QString& group)>& visit);
// The text between the first opening tag and the first closing tag after it, or
// false when either is missing. Tags are found without regard to letter case.
bool elementText(const QString& text, const QString& openTag, const QString& closeTag, QString& inner);

// Window translation and its writer twin.
void translateForm(QWidget* window, const QString& windowKey);
QString getLangXML(QWidget* window, const QString& windowKey);

// Help.
void LoadHelp(const QString& name);

// A fragment for the brand's website addresses that has the site shown in the
// current language ("#googtrans/en/" and the language code), or empty text.
QString webLangString();

} // namespace modLanguages
