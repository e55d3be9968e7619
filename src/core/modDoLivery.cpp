/*
 * Fills the brand configuration in modLivery with this build's names, addresses and flags, then
 * builds the icon table from resource pictures and their masks. doLivery must run before anything
 * reads modLivery, and it ends by calling initIcons, so the icons exist once it returns.
 * launchFull starts the ordinary way by showing the splash window.
 */
#include "core/modDoLivery.h"

#include "BuildConfig.h"
#include "core/frmSplash.h"
#include "core/modLivery.h"
#include "monitor/modIcons.h"
#include "platform/Resources.h"
#include "platform/Window.h"

namespace modDoLivery {

void doLivery()
{
    using namespace modLivery;
    const QString web = QStringLiteral("http://") + QString::fromUtf8(BuildConfig::webHost);
    lvProgName = QStringLiteral("Korvane");
    lvCompany = QStringLiteral("Ostrell");
    lvWebsiteCaption = QStringLiteral("Korvane Website");
    // The website address is the BuildConfig web host with the welcome path and query added, and
    // the secondary URL reuses it.
    lvWebsiteURL = web + QStringLiteral("/welcome/?r=s");
    lvProgNumber = 9;
    lvBanner = true;
    lvCustID = 8129;
    lvSecondaryWebsites = QStringLiteral("Selvara");
    lvSecondaryURLs = lvWebsiteURL;
    lvProgramTitle = QStringLiteral("Korvane");
    lvEXEName = QStringLiteral("korvane");
    lvInstallName = QStringLiteral("korvane_setup");
    lvIcon = true;
    lvBuildDate = QStringLiteral("2011-07-18 16:30:07");
    lvStatus = QStringLiteral("Korvane keeps an eye on your network addresses.");
    // The variable is read at this moment, so a test must point bannerListAddress elsewhere before
    // doLivery runs.
    lvBannerURL = bannerListAddress;
    lvBannerFull = true;
    initIcons();
}

void initIcons()
{
    static const char* const kIcons[][3] = {
        {"FRMMAIN_TIREFRESH", "button01-32x32.png", "button01-32x32Mask.png"},
        {"FRMMAIN_TIEMAIL", "button02-32x32.png", "button02-32x32Mask.png"},
        {"FRMMAIN_TIWEB", "button03-32x32.png", "button03-32x32Mask.png"},
        {"FRMMAIN_TIPROGRAM", "button04-32x32.png", "button04-32x32Mask.png"},
        {"FRMMAIN_TBWEBSITE", "button05-32x32.png", "button05-32x32Mask.png"},
        {"FRMMAIN_TBWEBSITE0", "button06-32x32.png", "button06-32x32Mask.png"},
    };
    // The count must equal the rows of kIcons, because the loop reads kIcons[i] for every i below
    // it.
    modIcons::iIconCount = 6;
    modIcons::aIconArray.resize(modIcons::iIconCount);
    for (int i = 0; i < modIcons::iIconCount; ++i) {
        clsIcons entry;
        entry.Name = QString::fromLatin1(kIcons[i][0]);
        // Each row's second column is the picture and its third is the mask applied to it.
        entry.Image = platform::pictureWithMask(platform::resourcePicture(QString::fromLatin1(kIcons[i][1])),
                                                platform::resourcePicture(QString::fromLatin1(kIcons[i][2])));
        modIcons::aIconArray[i] = entry;
    }
}

void launchFull()
{
    platform::showWindow(frmSplash::get());
}

void doCustomChanges() {}

} // namespace modDoLivery
