#pragma once
// Localization: the built-in English message table, the language files, caption
// lookup and the translation of windows by control-name keys.
#include <QList>
#include <QPointer>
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

// Window translation and its writer twin.
void translateForm(QWidget* window, const QString& windowKey);
QString getLangXML(QWidget* window, const QString& windowKey);

// Help.
void LoadHelp(const QString& name);

// A fragment for the brand's website addresses that has the site shown in the
// current language ("#googtrans/en/" and the language code), or empty text.
QString webLangString();

} // namespace modLanguages
