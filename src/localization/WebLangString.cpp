#include "core/modLivery.h"
#include "localization/modLanguages.h"
#include "platform/Text.h"

namespace modLanguages {

QString webLangString()
{
    // The two brand sites that translate themselves in the visitor's browser.
    static const char* const kTranslatingSites[] = {"ostrell.net", "korvane.net"};
    if (strLangShort.isEmpty() || platform::textEquals(strLangShort, QStringLiteral("en")))
        return {};
    for (const char* site : kTranslatingSites)
        if (platform::textContains(modLivery::lvWebsiteURL, QLatin1String(site)))
            return QStringLiteral("#googtrans/en/") + strLangShort;
    return {};
}

} // namespace modLanguages
