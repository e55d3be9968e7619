/*
 * Holds the built-in message table and the caption lookups that the windows and message boxes use.
 * setMessages fills aMessages with one "KEY|text" entry per line of the shared table and the
 * program's own message lines. getCaption looks a key up in the loaded language lines (aLangData)
 * first and falls back to aMessages. It then fills the brand placeholders and capitalises the
 * result. The built-in fallback therefore needs setMessages to have run, and translations need a
 * language to have been loaded.
 */
#include "localization/modLanguages.h"

#include "core/modLivery.h"
#include "core/modProgramSpecific.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

using platform::textEquals;
using platform::textFind;

namespace modLanguages {

namespace {
const QString kEol = QStringLiteral("\n");

// The shared messages of every program built from the template, in table order.
const char* const kSharedMessages[] = {
    "<MSG_PALISADE04>Unable to create a preferences database.  Your preferences will not be saved.</MSG_PALISADE04>",
    "<MSG_NOUPDATES>No updates available.</MSG_NOUPDATES>",
    "<MSG_CONNECTION01>Connection Error - Too many redirects</MSG_CONNECTION01>",
    "<MSG_CONNECTION02>Connection Error - Infinite redirects</MSG_CONNECTION02>",
    "<MSG_CONNECTION03>Your proxy requires authentication.  Please configure your proxy settings and try again.</MSG_CONNECTION03>",
    "<MSG_CONNECTION04>Authentication Required</MSG_CONNECTION04>",
    "<MSG_LANGUAGEUPDATE>The language file has been updated with version</MSG_LANGUAGEUPDATE>",
    "<MSG_TOC>Table of Contents</MSG_TOC>",
    "<MSG_TRANSSOURCE>Translation Source</MSG_TRANSSOURCE>",
    "<MSG_COMPUTER>Computer</MSG_COMPUTER>",
    "<MSG_HUMAN>Human</MSG_HUMAN>",
    "<MSG_UNKNOWN>Unknown</MSG_UNKNOWN>",
    "<MSG_HELPDL>Please wait while the help file is downloaded.  You will only have to do this once.</MSG_HELPDL>",
    "<MSG_DEFAULTUSER>Default</MSG_DEFAULTUSER>",
    "<MSG_DEFAULTUSER2>You cannot delete the default user.</MSG_DEFAULTUSER2>",
    "<MSG_DEFAULTUSER3>Are you sure you want to delete</MSG_DEFAULTUSER3>",
    "<MSG_PROXY01>Proxy Enabled</MSG_PROXY01>",
    "<MSG_PROXY02>Proxy Disabled</MSG_PROXY02>",
    "<MSG_PROXY03>Auto Detect</MSG_PROXY03>",
    "<MSG_PROXY04>Manual</MSG_PROXY04>",
    "<MSG_SOCIAL>Social</MSG_SOCIAL>",
    "<MSG_SOCIAL_RATE>Rate</MSG_SOCIAL_RATE>",
    "<MSG_SOCIAL_TWEET>Tweet</MSG_SOCIAL_TWEET>",
    "<MSG_SOCIAL_FOLLOW>Follow</MSG_SOCIAL_FOLLOW>",
    "<MSG_SOCiAL_LIKE>Like</MSG_SOCIAL_LIKE>",
    "<MSG_SOCIAL_FRIEND>Friend</MSG_SOCIAL_FRIEND>",
    "<MSG_SOCIAL_HOMEPAGE>Homepage</MSG_SOCIAL_HOMEPAGE>",
    "<MSG_SOCIAL_SUPPORT>Support</MSG_SOCIAL_SUPPORT>",
    "<FRMRATE_CAPTION>Review this app?</FRMRATE_CAPTION>",
    "<FRMRATE_LBLTHANKS>Thank you for trying Your Backup Program Name.</FRMRATE_LBLTHANKS>",
    "<FRMRATE_LBLRATE>Your feedback is greatly appreciated. Would you like to leave a short review of this app?</FRMRATE_LBLRATE>",
    "<FRMMAIN_MNUSOCIAL>Social</FRMMAIN_MNUSOCIAL>",
    "<FRMMAIN_MNURATE>Rate</FRMMAIN_MNURATE>",
    "<FRMMAIN_MNUTWEET>Tweet</FRMMAIN_MNUTWEET>",
    "<FRMMAIN_MNUFOLLOW>Follow</FRMMAIN_MNUFOLLOW>",
    "<FRMMAIN_MNULIKE>Like</FRMMAIN_MNULIKE>",
    "<FRMMAIN_MNUFRIEND>Friend</FRMMAIN_MNUFRIEND>",
    "<MSG_THANK01>Thank you for trying</MSG_THANK01>",
    "<MSG_THANK02>Thank you for upgrading</MSG_THANK02>",
    "<MSG_THANK03>Your feedback is greatly appreciated.</MSG_THANK03>",
    "<MSG_THANK04>Would you like to update your review for this new version?</MSG_THANK04>",
    "<MSG_THANK05>Would you like to leave a short review of this app?</MSG_THANK05>",
    "<MSG_REVIEW>Review</MSG_REVIEW>",
    "<MSG_CHECKOUT>I'm using this app</MSG_CHECKOUT>",
    "<MSG_CREATED>created by</MSG_CREATED>",
};

// Brand placeholders and what fills them, in this order.
struct Placeholder {
    const char* text;
    // Points at the brand string rather than copying it, so each lookup uses the brand values
    // current at that moment.
    const QString* value;
};
const Placeholder kPlaceholders[] = {
    {"[ProgramName]", &modLivery::lvProgName},
    {"[CompanyName]", &modLivery::lvCompany},
    {"[Website]", &modLivery::lvWebsiteCaption},
    {"[WebsiteURL]", &modLivery::lvWebsiteURL},
};

// The text of a loaded line for the key, when the line is the key's item line.
bool lineText(const QString& line, const QString& key, QString& text)
{
    if (line.isEmpty())
        return false;
    const qsizetype gt = line.indexOf(QLatin1Char('>'));
    const QString head = gt < 0 ? line : line.left(gt);
    // A head of two characters or fewer, such as "<a", is never taken as a key, so a one-letter
    // key never matches here.
    if (head.size() <= 2)
        return false;
    const qsizetype lt = head.indexOf(QLatin1Char('<'));
    const QString tag = lt < 0 ? head : head.mid(lt + 1);
    // From here a matching tag ends the caller's search, even when the line turns out to give no
    // text.
    if (!textEquals(tag, key))
        return false;
    text.clear();
    const QString open = QLatin1Char('<') + key + QLatin1Char('>');
    const QString close = QStringLiteral("</") + key + QLatin1Char('>');
    const qsizetype start = textFind(line, open);
    // The tag matched but the exact opening tag is not in the line, so the key counts as found
    // with an empty text.
    if (start < 0)
        return true;
    const qsizetype from = start + open.size();
    const qsizetype end = textFind(line, close, from);
    // A line cut short before its closing tag gives no text (the built-in text
    // then stands in), rather than half a caption.
    if (end >= from)
        text = line.mid(from, end - from);
    return true;
}
} // namespace

void setMessages()
{
    QString joined;
    for (const char* line : kSharedMessages) {
        joined += QString::fromUtf8(line);
        // Ending every table line with a line break keeps the program's own first message on a
        // line of its own.
        joined += kEol;
    }
    joined += modProgramSpecific::setMessagesLocal();

    const QList<QString> pieces = joined.split(kEol);
    // aMessages is sized to the number of pieces, so entry i always belongs to piece i, including
    // the empty piece after the last line break.
    while (aMessages.size() < pieces.size())
        aMessages.append(QString());
    while (aMessages.size() > pieces.size())
        aMessages.removeLast();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        // A piece without a ">", such as a blank line, leaves its entry as it was. getMessage
        // passes over entries that have no "|".
        if (!piece.contains(QLatin1Char('>')))
            continue;
        const QList<QString> parts = piece.split(QLatin1Char('>'));
        // For "<MSG_TOC>Table of Contents</MSG_TOC>", parts[0] is "<MSG_TOC", which gives the key
        // "MSG_TOC". parts[1] is "Table of Contents</MSG_TOC", which is cut at its "<". The entry
        // becomes "MSG_TOC|Table of Contents".
        QString key = parts[0];
        const qsizetype lt = key.indexOf(QLatin1Char('<'));
        if (lt >= 0)
            key.remove(lt, 1);
        QString text = parts.size() > 1 ? parts[1] : QString();
        const qsizetype cut = text.indexOf(QLatin1Char('<'));
        if (cut >= 0)
            text.truncate(cut);
        aMessages[i] = key + QLatin1Char('|') + text;
    }
}

QString getMessage(const QString& key)
{
    for (const QString& slot : aMessages) {
        const qsizetype bar = slot.indexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        // Both sides are upper-cased, so keys match whatever their letter case, and the first
        // matching entry wins.
        if (slot.left(bar).toUpper() == key.toUpper()) {
            const qsizetype next = slot.indexOf(QLatin1Char('|'), bar + 1);
            // The text stops at a second "|" when the entry has one.
            return next < 0 ? slot.mid(bar + 1) : slot.mid(bar + 1, next - bar - 1);
        }
    }
    return {};
}

void myMsgBox(const QString& id)
{
    const QString key = QStringLiteral("MSG_") + id;
    QString text = getCaption(key);
    // An empty caption, from a missing key or an empty line, falls back to the built-in message.
    if (text.isEmpty())
        text = getMessage(key);
    if (text.isEmpty())
        text = QStringLiteral("Message not found");
    platform::MsgBox(text);
}

QString getCaption(const QString& key)
{
    QString result;
    for (const QString& line : aLangData) {
        QString text;
        if (lineText(line, key, text)) {
            result = text;
            break;
        }
    }
    // A line that matched but gave no text also falls back here, because the loop above has
    // already stopped at it.
    if (result.isEmpty())
        result = getMessage(key);
    for (const Placeholder& p : kPlaceholders)
        result = platform::textReplaceFirst(result, QString::fromLatin1(p.text), *p.value);
    if (!result.isEmpty()) {
        result = result.trimmed();
        // For example, " table of contents " becomes "Table of contents": only the first letter
        // changes.
        if (!result.isEmpty())
            result[0] = result[0].toUpper();
    }
    return result;
}

QString getCaptionOr(const QString& key, const QString& english)
{
    const QString caption = getCaption(key);
    // Also used when the key is missing from both the language lines and the messages.
    return caption.isEmpty() ? english : caption;
}

QString constLang(const QString& /*language*/)
{
    // Gives the same name whatever language is passed.
    return QStringLiteral("English - English");
}

} // namespace modLanguages
