/*
 * Runs the program's start-up in a fixed order: brand values, program hook, messages, settings
 * file, language files, then the chosen language and its help.
 */
#include "core/modLivery.h"

#include "core/modDoLivery.h"
#include "core/modPalisade.h"
#include "core/modProgramSpecific.h"
#include "localization/modLanguages.h"
#include "platform/DebugLog.h"

#include <QFileInfo>

namespace modLivery {

void eventAppOpen()
{
    using platform::DebugLog;
    DebugLog(QStringLiteral("start: brand"));
    modDoLivery::doLivery();
    DebugLog(QStringLiteral("start: program hook"));
    modProgramSpecific::doInitProgram();
    // The messages come before the settings file, so its failure message has a text.
    DebugLog(QStringLiteral("start: messages"));
    modLanguages::setMessages();
    DebugLog(QStringLiteral("start: settings file"));
    // setDBPaths builds the folder from lvProgName, which doLivery set above, and leaves DBPrefs
    // empty without it. The file is created only when missing, so stored values survive.
    modPalisade::setDBPaths();
    if (!QFileInfo::exists(modPalisade::DBPrefs))
        modPalisade::createDatabase();
    DebugLog(QStringLiteral("start: language files"));
    modLanguages::createLanguageFiles();
    DebugLog(QStringLiteral("start: language list"));
    modLanguages::aLangList = modLanguages::ListLangs();
    // A stored language wins, otherwise constLang's default is used, and an empty result falls
    // back to English below.
    modLanguages::strLang = modPalisade::getPrefsData(QStringLiteral("Language"), modLanguages::constLang(QString()));
    if (modLanguages::strLang.isEmpty())
        modLanguages::strLang = QStringLiteral("English - English");
    DebugLog(QStringLiteral("start: language ") + modLanguages::strLang);
    modLanguages::LoadLang(modLanguages::strLang);
    DebugLog(QStringLiteral("start: help"));
    modLanguages::LoadHelp(modLanguages::strLang);
}

} // namespace modLivery
