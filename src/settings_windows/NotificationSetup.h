#pragma once
// What the website and the program notification windows share: the address
// placeholders of the current language, the Insert list that puts them into a
// template, and switching the notification on in the main window after OK (the
// e-mail window's OK starts the refresh through the same piece).
#include <QString>

class QCheckBox;
class QComboBox;

namespace NotificationSetup {

// "$" + the caption + "$": the placeholder of a caption key (the internal address
// MSG_EMVAR01, the external MSG_EMVAR02, ... up to MSG_EMVAR06), spelled in the
// current language.
QString placeholder(const QString& captionKey);

// Fills the Insert list afresh with its rows Internal, External and Default in the
// current language, Internal showing. Filling it picks nothing.
void fillInsertList(QComboBox* list);

// The template after the user picked a row of the Insert list: Internal and
// External put their placeholder at the very end of the text as it stands,
// Default gives the window's default template; any other row changes nothing.
QString insertRow(int row, const QString& text, const QString& defaultTemplate);

// After OK: ticks both of the main window's boxes of this kind when neither is
// ticked (a tick runs the box's own handling, as a click does), and starts the
// refresh at 60 minutes when none is set.
void switchOnInMainWindow(QCheckBox* externalBox, QCheckBox* internalBox);

// After a notification window's OK: a notification goes out only when a refresh
// finds a change, so the main window's interval "0" becomes "60" and the refresh
// starts; any other interval stays. Nothing happens while there is no main window.
void startRefreshWhenOff();

} // namespace NotificationSetup
