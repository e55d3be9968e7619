#pragma once
// Banners in the main window: the brand's banner list, fetched once when the main
// window opens, tells which pictures to show, where, and how they rotate. A banner
// sits at an edge of the window and the window's content makes room for it.
//
// The list is plain text. Line endings mean nothing. Records are separated by "|":
// the first holds the settings (shuffle, rotate, rotateseconds, count), every
// further one a banner (imageurl, linkurl, height, width, valign, halign). Within a
// record, pairs are separated by ",", and a pair is key=value.
#include "monitor/clsBanner.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace modBanner {

// The banners in the order they are shown. A position the list reserved ("count")
// but no banner filled stays empty, and is passed over when banners are shown.
inline QList<std::optional<clsBanner>> bannerArray;
// While parsing, the next free position; afterwards, the position shown.
inline qint32 bannerIndex = 0;
inline bool bannerShuffle = false;
inline bool bannerRotate = false;
// Timer ticks (seconds) each banner stays.
inline qint32 bannerRotateSeconds = 0;
// Ticks since the banner last changed.
inline qint32 iTimBanner = 0;
// Where the main window's content frame was laid out, before a banner moved it.
inline qint32 iOrigTop = 0;
inline qint32 iOrigLeft = 0;

// Picture addresses that brought no picture, and when: they are not asked for
// again for a while, so a dead or silent banner host costs the user one wait, not
// one at every turn of the rotation.
inline QHash<QString, QDateTime> failedPictures;
inline constexpr qint64 kPictureRetrySeconds = 600;

// At most this many banners are kept, whatever the list says; sizes are bounded
// to 0..kMaxBannerSide pixels.
inline constexpr qint32 kMaxBanners = 100;
inline constexpr qint32 kMaxBannerSide = 1000;

// Fetches and reads the banner list (modLivery::lvBannerURL). True when there is a
// banner to show. A reply that is no banner list (no "|" in it, as with every
// failed fetch) switches banners off for the run (modLivery::lvBanner).
bool getBannerData();

// Shows the banner at bannerIndex (or, when that position is empty, the next one
// that is not): lays out the window for it and fetches its picture.
void loadBanner();

// Places the picture box for the banner at bannerIndex and moves the main
// window's content frame aside to make room for it.
void sizeBanner();

// The banner at bannerIndex, or nullptr when there is none.
const clsBanner* currentBanner();

} // namespace modBanner
