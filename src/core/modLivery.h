#pragma once
// The brand configuration: set once at start by modDoLivery::doLivery, read by
// everyone else. Until then texts are empty, numbers 0 and flags false.
#include <QList>
#include <QString>
#include <QtGlobal>

namespace modLivery {

inline QString lvProgName;
inline QString lvCompany;
inline QString lvWebsiteCaption;
inline QString lvWebsiteURL;
inline qint32 lvProgNumber = 0;
inline bool lvBanner = false;
inline qint32 lvCustID = 0;
inline QString lvSecondaryWebsites;
inline QString lvSecondaryURLs;
inline QString lvProgramTitle;
inline QString lvEXEName;
inline QString lvInstallName;
inline bool lvIcon = false;
inline QString lvBuildDate;
inline QString lvStatus;
inline QString lvBannerURL;
inline bool lvBannerFull = false;

// Filled by the main window from lvSecondaryWebsites and lvSecondaryURLs.
inline QList<QString> lvAWebCaptions;
inline QList<QString> lvAWebUrls;

// The program's set-up, run once from App's open event.
void eventAppOpen();

} // namespace modLivery
