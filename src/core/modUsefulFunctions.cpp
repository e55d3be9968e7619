#include "core/modUsefulFunctions.h"

#include "core/modLivery.h"
#include "core/modPalisade.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <cmath>
#include <limits>

namespace modUsefulFunctions {

QString getApplicationData()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString getPreferences()
{
    return getApplicationData();
}

QString getProgramFolder()
{
    const QString base = getApplicationData();
    if (base.isEmpty() || modLivery::lvProgName.isEmpty())
        return {};
    const QString folder = base + QLatin1Char('/') + modLivery::lvProgName;
    if (!QFileInfo(folder).isDir()) {
        // The folder will hold mail and proxy passwords: only its owner may enter.
        if (QDir().mkpath(folder))
            platform::makeFolderPrivate(folder);
    }
    return folder;
}

QDateTime Now()
{
    return platform::currentDateTime();
}

namespace {

// The leading number of a text: blanks, an optional sign, digits with an optional
// fraction and exponent. Returns false when the text does not begin with one.
bool leadingNumber(const QString& text, double& value, qsizetype* consumed = nullptr)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    value = m.captured(0).trimmed().toDouble(&ok);
    if (consumed)
        *consumed = m.capturedLength(0);
    return ok;
}

} // namespace

bool isNumeric(const QString& text)
{
    double v = 0;
    qsizetype used = 0;
    return leadingNumber(text, v, &used) && text.mid(used).trimmed().isEmpty();
}

qint32 cInt(const QString& text)
{
    double v = 0;
    if (!leadingNumber(text, v) || std::isnan(v))
        return 0;
    v = std::trunc(v);
    if (v >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (v <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(v);
}

bool cBool(const QString& text)
{
    const QString t = text.toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1");
}

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

QString PadZero(const QString& text, qint32 count)
{
    QString out = text;
    while (out.size() < count)
        out.prepend(QLatin1Char('0'));
    return out;
}

void AdjustButtons(QWidget* /*window*/) {}

namespace {
QString geometryKey(const QString& windowKey, const char* field)
{
    return modLivery::lvProgName + windowKey + QLatin1String(field);
}

// A window whose frame touches no screen cannot be reached by the user: put it
// back on the primary screen.
void keepOnScreen(QWidget* window)
{
    const QRect frame(window->pos(), window->size());
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* s : screens)
        if (s->availableGeometry().intersects(frame))
            return;
    platform::centreOnMainScreen(window);
}
} // namespace

void SizeFormSave(QWidget* window, const QString& windowKey, bool maximised, bool minimised)
{
    if (!window)
        return;
    if (!maximised && !minimised) {
        modPalisade::savePrefsData(geometryKey(windowKey, "top"), QString::number(window->y()));
        modPalisade::savePrefsData(geometryKey(windowKey, "left"), QString::number(window->x()));
        modPalisade::savePrefsData(geometryKey(windowKey, "height"), QString::number(window->height()));
        modPalisade::savePrefsData(geometryKey(windowKey, "width"), QString::number(window->width()));
    }
    modPalisade::savePrefsData(geometryKey(windowKey, "max"), boolText(maximised));
    modPalisade::savePrefsData(geometryKey(windowKey, "min"), boolText(minimised));
}

void SizeFormLoad(QWidget* window, const QString& windowKey)
{
    if (!window)
        return;
    const QString def = QStringLiteral("False");
    if (cBool(modPalisade::getPrefsData(geometryKey(windowKey, "max"), def))) {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    if (cBool(modPalisade::getPrefsData(geometryKey(windowKey, "min"), def))) {
        window->setWindowState((window->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        return;
    }
    const QString sTop = modPalisade::getPrefsData(geometryKey(windowKey, "top"), def);
    const QString sLeft = modPalisade::getPrefsData(geometryKey(windowKey, "left"), def);
    const QString sWidth = modPalisade::getPrefsData(geometryKey(windowKey, "width"), def);
    const QString sHeight = modPalisade::getPrefsData(geometryKey(windowKey, "height"), def);
    // A value that is missing or not a number is skipped: that property stays as
    // the window's design gave it.
    if (isNumeric(sWidth) || isNumeric(sHeight))
        window->resize(isNumeric(sWidth) ? cInt(sWidth) : window->width(),
                       isNumeric(sHeight) ? cInt(sHeight) : window->height());
    // A window that its design does not place opens centred (by its restored size),
    // not wherever its unplaced position says (the screen's top-left corner, where
    // every such window would land on top of the others).
    if (!window->testAttribute(Qt::WA_Moved))
        platform::centreOnMainScreen(window);
    if (isNumeric(sTop) || isNumeric(sLeft))
        window->move(isNumeric(sLeft) ? cInt(sLeft) : window->x(), isNumeric(sTop) ? cInt(sTop) : window->y());
    keepOnScreen(window);
}

} // namespace modUsefulFunctions
