#pragma once
// Small shared routines: where the program's files live, the clock, lenient
// conversions, and saving and restoring each window's geometry.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

class QWidget;
class QPlainTextEdit;
class QPixmap;

namespace modUsefulFunctions {

// The user's application-data folder (~/.local/share). Creates nothing.
QString getApplicationData();
// The same folder; the base of the settings file, the change log and the help page.
QString getPreferences();
// The program's own folder inside it, created (mode 0700) when missing.
QString getProgramFolder();

QDateTime Now();

// The number at the start of the text (0 when it does not begin with one), as a
// signed 32-bit integer: fractions are cut off, values beyond the range clamped.
qint32 cInt(const QString& text);
// True when the whole text (blanks around it aside) is one number.
bool isNumeric(const QString& text);
// True exactly for "true" (any letter case), "1" and "-1".
bool cBool(const QString& text);
// How the settings store keeps a boolean: "True" or "False".
QString boolText(bool b);
// The text with "0" put in front until it is at least `count` characters long.
QString PadZero(const QString& text, qint32 count);

// Called by the windows' open events to adjust their buttons; nothing to adjust here.
void AdjustButtons(QWidget* window);

// Saves the window's position and size (only when it is neither maximised nor
// minimised) and both flags under the program name + window key + field word.
void SizeFormSave(QWidget* window, const QString& windowKey, bool maximised, bool minimised);
// Restores what SizeFormSave stored; what is not stored stays as it was. A window
// with no stored place that its design has not placed either opens centred on the
// primary screen; one stored wholly off every screen is brought back onto it.
void SizeFormLoad(QWidget* window, const QString& windowKey);

// The shared HTTP fetch: the reply body of a GET of the address, or an error text.
// The time-out (seconds; below 1: none) bounds the whole fetch, redirects included.
QString getURLSource(const QString& address, QPlainTextEdit* logArea, qint32 depth, qint32 timeoutSeconds);
// The same fetch, giving the reply's bytes exactly as they came (an error text as UTF-8).
// With `status` given it also tells the status of the reply that gave the result
// (after redirects), or 0 when the connection failed or gave up on redirects.
QByteArray getURLSourceBytes(const QString& address, QPlainTextEdit* logArea, qint32 depth, qint32 timeoutSeconds,
                             qint32* status = nullptr);
// Its twin for pictures: the picture the reply holds, or a null pixmap.
QPixmap getPictureSource(const QString& address, QPlainTextEdit* logArea, qint32 depth, qint32 timeoutSeconds);
// The stored proxy settings.
void getProxySettings(bool& useProxy, QString& server, qint32& port, bool& authenticate,
                      QString& user, QString& password);
// Appends the text and a line end to the area, when there is one.
void outputToTextarea(const QString& text, QPlainTextEdit* area);

} // namespace modUsefulFunctions
