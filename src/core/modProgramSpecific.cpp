/*
 * Supplies this program's hooks into the shared start-up and main window. These are an init step
 * that turns stealth off, quitting when the main window closes, toolbar clicks dispatched by item
 * name, and the program's message lines for its English language file. Messages are tagged lines
 * in kLocalMessages. setMessagesLocal joins them with line ends, and getMessages puts the
 * settings-store failure message in front.
 */
#include "core/modProgramSpecific.h"

#include "localization/modLanguages.h"
#include "monitor/frmMain.h"
#include "notify/clsSMTP.h"
#include "notify/frmEmailSetup.h"
#include "platform/Quit.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "settings_windows/frmProgramSetup.h"
#include "settings_windows/frmWebsiteSetup.h"

#include <QLabel>

namespace modProgramSpecific {

namespace {
const QString kEol = QStringLiteral("\n");

// Each entry is one message: an opening tag with its key, the English text, and the matching
// closing tag. The refresh handler below, for example, passes the key MSG_CONN03 to setStatus.
const char* const kLocalMessages[] = {
    "<MSG_LOG>Are you sure you want to clear the log file?</MSG_LOG>",
    "<MSG_ERR01>Error</MSG_ERR01>",
    "<MSG_ERR02>File</MSG_ERR02>",
    "<MSG_ERR03>Does not exist</MSG_ERR03>",
    "<MSG_ERR04>Error loading file</MSG_ERR04>",
    "<MSG_EMVAR01>Internal</MSG_EMVAR01>",
    "<MSG_EMVAR02>External</MSG_EMVAR02>",
    "<MSG_EMVAR03>Date</MSG_EMVAR03>",
    "<MSG_EMVAR04>Website</MSG_EMVAR04>",
    "<MSG_EMVAR05>Program</MSG_EMVAR05>",
    "<MSG_EMVAR06>Company</MSG_EMVAR06>",
    "<MSG_EMVAR07>Default</MSG_EMVAR07>",
    "<MSG_IPCHANGED>IP Address Changed</MSG_IPCHANGED>",
    "<MSG_SENT>Message sent</MSG_SENT>",
    "<MSG_EASY>Easy Mode</MSG_EASY>",
    "<MSG_REFRESH01>Refreshing</MSG_REFRESH01>",
    "<MSG_REFRESH02>In</MSG_REFRESH02>",
    "<MSG_REFRESH03>Seconds</MSG_REFRESH03>",
    "<MSG_CONN01>Connecting</MSG_CONN01>",
    "<MSG_CONN02>Returned</MSG_CONN02>",
    "<MSG_CONN03>Complete</MSG_CONN03>",
    "<MSG_INIT01>IP Address</MSG_INIT01>",
    "<MSG_INIT02>Date</MSG_INIT02>",
    "<MSG_INIT03>Type</MSG_INIT03>",
    "<MSG_TIMEOUT>Timeout</MSG_TIMEOUT>",
    "<MSG_ABORT>Connection Aborted</MSG_ABORT>",
    "<MSG_COMPOSING>Composing Email</MSG_COMPOSING>",
    "<MSG_SSL>SSL Connected</MSG_SSL>",
    "<MSG_CONNECTED>Connected</MSG_CONNECTED>",
};
} // namespace

void doInitProgram()
{
    lvStealth = false;
}

void eventFormUnload()
{
    platform::Quit(0);
}

void handleTbMainClick(const QString& name)
{
    using platform::textEquals;
    // Names are compared with textEquals, and a name matching no item does nothing.
    if (textEquals(name, QStringLiteral("tiRefresh"))) {
        frmMain* w = frmMain::get();
        w->clearReport();
        w->getExternalIP();
        w->getInternalIP();
        // Resetting iTimRefresh to 0 makes the timed refresh count from this manual one.
        w->iTimRefresh = 0;
        w->setStatus(QStringLiteral("MSG_CONN03"));
    } else if (textEquals(name, QStringLiteral("tiEmail"))) {
        platform::showWindow(frmEmailSetup::get());
    } else if (textEquals(name, QStringLiteral("tiWeb"))) {
        platform::showWindow(frmWebsiteSetup::get());
    } else if (textEquals(name, QStringLiteral("tiProgram"))) {
        platform::showWindow(frmProgramSetup::get());
    }
}

QString setMessagesLocal()
{
    QString out;
    // Every line, the last included, gets kEol after it, so the text can be appended straight
    // before a closing tag.
    for (const char* line : kLocalMessages) {
        out += QString::fromUtf8(line);
        out += kEol;
    }
    return out;
}

QString getMessages()
{
    // PALISADE04 is the text createDatabase shows when the settings file cannot be made, which is
    // why eventAppOpen loads messages first.
    return QStringLiteral("<MSG_PALISADE04>Unable to create a preferences database.  Your preferences "
                          "will not be saved.</MSG_PALISADE04>")
         + kEol + setMessagesLocal();
}

} // namespace modProgramSpecific
