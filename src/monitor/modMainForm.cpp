#include "monitor/modMainForm.h"

#include "core/modDoLivery.h"
#include "core/modLivery.h"
#include "core/modProgramSpecific.h"
#include "core/modSocial.h"
#include "core/modUsefulFunctions.h"
#include "help/frmAbout.h"
#include "help/frmHelp.h"
#include "help/frmLangs.h"
#include "localization/modLanguages.h"
#include "monitor/Toolbar1.h"
#include "monitor/frmMain.h"
#include "monitor/modBanner.h"
#include "monitor/modIcons.h"
#include "platform/Browser.h"
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"
#include "platform/Quit.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "settings_windows/frmProxy.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <limits>

namespace modMainForm {

namespace {

const QString kWindowKey = QStringLiteral("FRMMAIN");

// Appends a comma to a list that does not end with one.
void endWithComma(QString& list)
{
    if (!platform::textContains(list, QStringLiteral(",")))
        list += QLatin1Char(',');
    if (!list.endsWith(QLatin1Char(',')))
        list += QLatin1Char(',');
}

} // namespace

void handleFormOpen()
{
    frmMain* w = frmMain::get();
    modIcons::changeFormIcons(w, kWindowKey);
    modLanguages::translateForm(w, kWindowKey);
    QRect frame = platform::controlPlace(w->Frame1);
    frame.moveTop(0);
    platform::setControlPlace(w->Frame1, frame);
    modUsefulFunctions::AdjustButtons(w);
    initMainForm();
    modDoLivery::doCustomChanges();
    // Again, for the buttons the brand's layout added.
    modIcons::changeFormIcons(w, kWindowKey);
    // The toolbar's pictures made it taller; it takes no room from the content.
    w->fitToContentArea();
    modUsefulFunctions::SizeFormLoad(w, kWindowKey + QLatin1Char('2'));
}

void initMainForm()
{
    using namespace modLivery;
    frmMain* w = frmMain::get();

    // Where the content frame sits before a banner makes room beside it.
    const QRect origin = platform::controlPlace(w->Frame1);
    modBanner::iOrigTop = origin.top();
    modBanner::iOrigLeft = origin.left();

    // Title.
    if (lvProgramTitle.isEmpty())
        w->setWindowTitle(lvProgName);
    else if (lvCustID == 6 && !modLanguages::lvCaptionLocal.trimmed().isEmpty())
        w->setWindowTitle(modLanguages::lvCaptionLocal);
    else
        w->setWindowTitle(lvProgramTitle);

    // The brand's website button: its caption, or no button at all.
    QIcon websitePicture;
    for (QObject* control : platform::windowControls(w)) {
        auto* toolbar = qobject_cast<QToolBar*>(control);
        if (!toolbar)
            continue;
        for (qsizetype i = 0; i < toolbar->actions().size(); ++i) {
            QAction* item = toolbar->actions().at(i);
            if (item->isSeparator() || !platform::textEquals(item->objectName(), QStringLiteral("tbWebsite")))
                continue;
            websitePicture = item->icon();
            if (!lvWebsiteCaption.isEmpty())
                item->setText(lvWebsiteCaption);
            else
                toolbar->removeAction(item);
        }
    }

    // One button per secondary website, named by its place in the brand's lists.
    if (!lvSecondaryWebsites.isEmpty() && !lvSecondaryURLs.isEmpty()) {
        endWithComma(lvSecondaryWebsites);
        endWithComma(lvSecondaryURLs);
        lvAWebCaptions = platform::textSplit(lvSecondaryWebsites, QStringLiteral(","));
        lvAWebUrls = platform::textSplit(lvSecondaryURLs, QStringLiteral(","));
        // The text after the final comma is no website.
        for (qsizetype n = 0; n + 1 < lvAWebCaptions.size(); ++n)
            w->tbMain->appendButton(QStringLiteral("tbWebsite") + QString::number(n), lvAWebCaptions.at(n).trimmed(),
                                    websitePicture);
    }

    // Banners, as the brand's banner list has them.
    if (!lvBannerFull)
        lvBanner = false;
    if (lvBanner && modBanner::getBannerData()) {
        modBanner::bannerIndex = 0;
        modBanner::iTimBanner = 0;
        modBanner::loadBanner();
        w->imgBanner->setVisible(true);
        if (modBanner::bannerRotate) {
            w->timBanner->setSingleShot(false);
            w->timBanner->start();
        }
    }
    if (!lvBanner)
        w->imgBanner->setVisible(false);

    // The status line around the social area (none in this build).
    const int width = w->centralWidget()->width();
    QRect status = platform::controlPlace(w->txtStatus);
    const qint32 icons = modSocial::arrangeSocialIcons();
    if (icons > 0) {
        status.setLeft(22 * icons + 22);
        status.setWidth(width - status.left() - 4);
        platform::setControlPlace(w->txtStatus, status);
        return;
    }
    status.setLeft(2);
    status.setWidth(width - 4);
    platform::setControlPlace(w->txtStatus, status);
    if (QMenuBar* bar = platform::windowMenuBar(w)) {
        for (QMenu* menu : platform::menuBarMenus(bar)) {
            if (platform::textEquals(menu->objectName(), QStringLiteral("mnuSocial"))) {
                bar->removeAction(menu->menuAction());
                break;
            }
        }
    }
    for (QObject* control : platform::windowControls(w))
        if (qobject_cast<platform::Canvas*>(control)
            && platform::textEquals(control->objectName(), QStringLiteral("cmdSocial")))
            qobject_cast<platform::Canvas*>(control)->setVisible(false);
}

void handleTbMainClickGlobal(const QString& name)
{
    using namespace modLivery;
    if (platform::textEquals(name, QStringLiteral("tbWebsite"))) {
        if (!lvWebsiteURL.isEmpty())
            platform::ShowURL(lvWebsiteURL + modLanguages::webLangString());
        return;
    }
    // Six secondary website buttons act; a further one does nothing, and so does a
    // button whose address the brand's list lacks.
    for (qsizetype n = 0; n < 6; ++n) {
        if (platform::textEquals(name, QStringLiteral("tbWebsite") + QString::number(n))) {
            if (n < lvAWebUrls.size())
                platform::ShowURL(lvAWebUrls.at(n) + modLanguages::webLangString());
            return;
        }
    }
    modProgramSpecific::handleTbMainClick(name);
}

void handleTimBanner()
{
    using namespace modBanner;
    // A tick that comes while a banner loads (a message box about the proxy runs
    // the event loop) is not a second load on top of the first.
    static bool loading = false;
    if (loading)
        return;
    if (iTimBanner < std::numeric_limits<qint32>::max())
        ++iTimBanner;
    if (iTimBanner < bannerRotateSeconds)
        return;
    iTimBanner = 0;
    ++bannerIndex;
    if (bannerIndex >= bannerArray.size())
        bannerIndex = 0;
    loading = true;
    loadBanner();
    loading = false;
}

void handleBannerMousedown()
{
    // Only web pages open (the browser opener refuses anything else).
    if (const clsBanner* banner = modBanner::currentBanner())
        platform::ShowURL(banner->LinkURL);
}

void handleMenuGlobal(const QString& name)
{
    using platform::textEquals;
    if (textEquals(name, QStringLiteral("mnuAboutThis"))) {
        platform::showWindow(frmAbout::get());
    } else if (textEquals(name, QStringLiteral("mnuChangeLanguages"))) {
        // The language window translates this window again when the language changes.
        modLanguages::frmCalling = frmMain::get();
        modLanguages::frmCallingName = kWindowKey;
        platform::showWindow(frmLangs::get());
    } else if (textEquals(name, QStringLiteral("mnuViewHelp"))) {
        platform::showWindow(frmHelp::get());
    } else if (textEquals(name, QStringLiteral("mnuProxy"))) {
        platform::showWindow(frmProxy::get());
    }
}

void quitApplication()
{
    if (frmMain* w = frmMain::existing())
        w->close();
    else
        platform::Quit(0);
}

} // namespace modMainForm
