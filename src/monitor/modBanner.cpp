#include "monitor/modBanner.h"

#include "core/modLivery.h"
#include "core/modUsefulFunctions.h"
#include "monitor/frmMain.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"
#include "platform/Text.h"

#include <QRandomGenerator>
#include <QUrl>
#include <algorithm>

namespace modBanner {

namespace {

using platform::Lock;
using platform::textEquals;

const QString kRecordSeparator = QStringLiteral("|");
const QString kTrue = QStringLiteral("true");

// The key of a pair, and its value: the text between the first and a second "=".
// A pair without "=" has no value and sets nothing.
bool splitPair(QStringView pair, QStringView& key, QStringView& value)
{
    const qsizetype first = pair.indexOf(QLatin1Char('='));
    if (first < 0)
        return false;
    key = pair.left(first);
    value = pair.mid(first + 1);
    const qsizetype second = value.indexOf(QLatin1Char('='));
    if (second >= 0)
        value = value.left(second);
    return true;
}

qint32 number(QStringView value)
{
    return modUsefulFunctions::cInt(value.toString());
}

qint32 side(QStringView value)
{
    return std::clamp(number(value), 0, kMaxBannerSide);
}

// Calls each(pair) for every pair of a record that holds a comma; a record without
// one holds no pairs. Returns whether the record held a comma.
template <class Each>
bool forEachPair(QStringView record, Each each)
{
    if (!record.contains(QLatin1Char(',')))
        return false;
    // Pair by pair, so a record of a million commas costs no list of a million pairs.
    qsizetype start = 0;
    while (start <= record.size()) {
        qsizetype end = record.indexOf(QLatin1Char(','), start);
        if (end < 0)
            end = record.size();
        QStringView key;
        QStringView value;
        if (splitPair(record.mid(start, end - start), key, value))
            each(key, value);
        start = end + 1;
    }
    return true;
}

void readSetting(QStringView key, QStringView value)
{
    const QString k = key.trimmed().toString();
    const QString v = value.toString();
    if (textEquals(k, QStringLiteral("shuffle"))) {
        bannerShuffle = textEquals(v, kTrue);
    } else if (textEquals(k, QStringLiteral("rotate"))) {
        bannerRotate = textEquals(v, kTrue);
    } else if (textEquals(k, QStringLiteral("rotateseconds"))) {
        bannerRotateSeconds = number(value);
    } else if (textEquals(k, QStringLiteral("count"))) {
        // Positions reserved for the banners to come; never more than are kept.
        bannerArray.resize(std::clamp(number(value), 0, kMaxBanners));
    }
}

// The banner keys are compared as they stand: a blank before a key makes it another key.
void readBannerKey(clsBanner& banner, QStringView key, QStringView value)
{
    const QString k = key.toString();
    if (textEquals(k, QStringLiteral("imageurl")))
        banner.ImageURL = value.toString();
    else if (textEquals(k, QStringLiteral("linkurl")))
        banner.LinkURL = value.toString();
    else if (textEquals(k, QStringLiteral("height")))
        banner.Height = side(value);
    else if (textEquals(k, QStringLiteral("width")))
        banner.Width = side(value);
    else if (textEquals(k, QStringLiteral("valign")))
        banner.vAlign = value.toString();
    else if (textEquals(k, QStringLiteral("halign")))
        banner.hAlign = value.toString();
}

bool isWebAddress(const QString& address)
{
    const QString scheme = QUrl(address.trimmed(), QUrl::TolerantMode).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The banner's picture, or none: only web addresses are fetched, and an address
// that recently brought nothing is not asked for again until its pause is over.
QPixmap bannerPicture(const QString& address)
{
    if (!isWebAddress(address))
        return {};
    const QDateTime now = platform::currentDateTime();
    const auto failed = failedPictures.constFind(address);
    if (failed != failedPictures.constEnd() && failed->secsTo(now) < kPictureRetrySeconds && *failed <= now)
        return {};
    const QPixmap picture = modUsefulFunctions::getPictureSource(address, nullptr, 0, 5);
    if (picture.isNull())
        failedPictures.insert(address, platform::currentDateTime());
    else
        failedPictures.remove(address);
    return picture;
}

// Reads a banner list's text into the banner globals. False when the text is no
// banner list.
bool parseBannerList(const QString& reply)
{
    QString text = reply;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    if (!platform::textContains(text, kRecordSeparator))
        return false;

    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; start <= all.size(); ++i) {
        qsizetype end = all.indexOf(QLatin1Char('|'), start);
        if (end < 0)
            end = all.size();
        const QStringView record = all.mid(start, end - start);
        start = end + 1;

        if (i == 0) {
            forEachPair(record, readSetting);
            continue;
        }
        // The rest of a long list is not read once the banners kept are full.
        if (bannerIndex >= kMaxBanners)
            break;
        clsBanner banner;
        if (!forEachPair(record, [&banner](QStringView key, QStringView value) { readBannerKey(banner, key, value); }))
            continue;
        // A banner without a picture address still takes its place: an empty box
        // of its size, whose click opens its link.
        if (bannerArray.size() <= bannerIndex)
            bannerArray.resize(bannerIndex + 1);
        bannerArray[bannerIndex] = banner;
        ++bannerIndex;
    }

    if (bannerShuffle)
        std::shuffle(bannerArray.begin(), bannerArray.end(), *QRandomGenerator::global());
    return true;
}

} // namespace

const clsBanner* currentBanner()
{
    if (bannerIndex < 0 || bannerIndex >= bannerArray.size() || !bannerArray.at(bannerIndex))
        return nullptr;
    return &*bannerArray.at(bannerIndex);
}

bool getBannerData()
{
    if (modLivery::lvBannerURL.isEmpty())
        return false;
    // The list is read afresh: nothing of an earlier list stays.
    bannerArray.clear();
    bannerIndex = 0;
    bannerShuffle = false;
    bannerRotate = false;
    bannerRotateSeconds = 0;
    iTimBanner = 0;
    failedPictures.clear();

    const QString reply = modUsefulFunctions::getURLSource(modLivery::lvBannerURL, nullptr, 0, 30);
    if (!parseBannerList(reply)) {
        modLivery::lvBanner = false;
        return false;
    }
    // A list that stores no banner leaves nothing to show.
    const bool any = std::any_of(bannerArray.cbegin(), bannerArray.cend(),
                                 [](const std::optional<clsBanner>& b) { return b.has_value(); });
    return modLivery::lvBanner && any;
}

void loadBanner()
{
    frmMain* w = frmMain::get();
    // An empty position shows the next banner instead.
    const qsizetype count = bannerArray.size();
    if (bannerIndex < 0 || bannerIndex >= count)
        bannerIndex = 0;
    for (qsizetype step = 0; step < count && !currentBanner(); ++step)
        bannerIndex = qint32((bannerIndex + 1) % count);
    const clsBanner* banner = currentBanner();
    if (!banner) {
        w->imgBanner->setVisible(false);
        return;
    }
    const QString address = banner->ImageURL;
    sizeBanner();
    const QPixmap picture = bannerPicture(address);
    if (picture.isNull())
        w->imgBanner->clear();
    else
        w->imgBanner->setPixmap(picture);
    w->imgBanner->setVisible(true);
}

void sizeBanner()
{
    const clsBanner* banner = currentBanner();
    if (!banner)
        return;
    frmMain* w = frmMain::get();
    const qint32 W = banner->Width;
    const qint32 H = banner->Height;
    const qint32 WW = w->centralWidget()->width();
    const qint32 WH = w->centralWidget()->height();
    const qint32 S = platform::controlPlace(w->txtStatus).height();
    const qint32 OL = iOrigLeft;
    const qint32 OT = iOrigTop;
    const qint32 frameWidth = WW - 40;
    const qint32 frameHeight = WH - OT - S;

    // The content frame back at its own place first.
    QRect frame(OL, OT, qMax(0, frameWidth), qMax(0, frameHeight));

    QRect box(0, 0, W + 10, H + 10);
    platform::Locks locks = platform::controlLocks(w->imgBanner);
    if (textEquals(banner->hAlign, QStringLiteral("left"))) {
        box.moveLeft(OL);
        locks |= Lock::Left;
    } else if (textEquals(banner->hAlign, QStringLiteral("right"))) {
        box.moveLeft(OL + frameWidth - (W + 10));
        locks |= Lock::Right;
    }
    if (textEquals(banner->vAlign, QStringLiteral("top"))) {
        box.moveTop(OT);
        locks |= Lock::Top;
    } else if (textEquals(banner->vAlign, QStringLiteral("bottom"))) {
        box.moveTop(OT + frameHeight - (H + 10));
        locks |= Lock::Bottom;
    }
    platform::placeControl(w->imgBanner, box, locks);

    // Room for the banner: beside an upright one, under a wide or square one. However
    // large a banner says it is, the content keeps at least half of its room; the
    // content lies above the picture box, so it stays in reach.
    if (W < H) {
        const qint32 room = qMin(W + 20, frameWidth / 2);
        if (textEquals(banner->hAlign, QStringLiteral("left")))
            frame.moveLeft(OL + room);
        frame.setWidth(qMax(0, frameWidth - room));
    } else {
        const qint32 room = qMin(H + 20, frameHeight / 2);
        if (textEquals(banner->vAlign, QStringLiteral("top")))
            frame.moveTop(OT + room);
        frame.setHeight(qMax(0, frameHeight - room));
    }
    platform::setControlPlace(w->Frame1, frame);
}

} // namespace modBanner
