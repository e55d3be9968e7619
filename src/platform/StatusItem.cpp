/*
 * Holds the tray item's title, picture, menu and flags, and mirrors them onto a QSystemTrayIcon
 * once CreateMenuRight has made one. Each setter stores its value first and touches the tray only
 * if it exists, so calls made before or after CreateMenuRight end the same way. Tray clicks come
 * back through onActivated to the virtual event methods.
 */
#include "platform/StatusItem.h"

#include "platform/Resources.h"

#include <QCursor>
#include <QSystemTrayIcon>

namespace platform {

namespace {
std::optional<bool> g_trayOverride;
}

bool isSystemTrayAvailable()
{
    if (g_trayOverride)
        return *g_trayOverride;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void setSystemTrayAvailableOverride(std::optional<bool> available)
{
    g_trayOverride = available;
}

PlugImage::PlugImage(const QPixmap& pic, const QPixmap& mask) : picture(pictureWithMask(pic, mask)) {}

PlugMenuItem::PlugMenuItem(const QString& text, QObject* parent) : QAction(text, parent) {}

void PlugMenuItem::CreateMenuItem(const QString& title, const QString& keyEquivalent)
{
    setSeparator(false);
    m_title = title;
    // The title is shown as it stands: "&" marks no mnemonic here.
    QString shown = title;
    // Doubling each & keeps it literal: "R&D" shows as written instead of underlining the D.
    setText(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
    setShortcut(QKeySequence(keyEquivalent));
}

void PlugMenuItem::CreateSeparator()
{
    setSeparator(true);
}

PlugMenu::PlugMenu(QWidget* parent) : QMenu(parent) {}

void PlugMenu::Constructor(const QString& title)
{
    setTitle(title);
}

void PlugMenu::addItem(PlugMenuItem* item)
{
    if (item)
        addAction(item);
}

PlugStatusItem::PlugStatusItem(QObject* parent) : QObject(parent) {}

PlugStatusItem::~PlugStatusItem()
{
    // Deleting null does nothing when no tray was made.
    delete m_tray;
}

bool PlugStatusItem::CreateMenuRight(double /*length*/)
{
    // A second call keeps the existing icon and reports it as shown.
    if (m_tray)
        return true;
    if (!isSystemTrayAvailable())
        return false;
    m_tray = new QSystemTrayIcon(this);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) { onActivated(int(r)); });
    if (!m_image.picture.isNull())
        m_tray->setIcon(QIcon(m_image.picture));
    m_tray->setToolTip(m_title);
    if (m_menu)
        m_tray->setContextMenu(m_menu);
    m_tray->show();
    return true;
}

void PlugStatusItem::setTitle(const QString& title)
{
    m_title = title;
    if (m_tray)
        m_tray->setToolTip(title);
}

void PlugStatusItem::setImage(const PlugImage& image)
{
    m_image = image;
    // A null picture leaves the tray's current icon in place.
    if (m_tray && !image.picture.isNull())
        m_tray->setIcon(QIcon(image.picture));
}

void PlugStatusItem::setMenu(QMenu* menu)
{
    m_menu = menu;
    if (m_tray)
        m_tray->setContextMenu(menu);
}

void PlugStatusItem::onActivated(int reason)
{
    switch (QSystemTrayIcon::ActivationReason(reason)) {
    case QSystemTrayIcon::Trigger:
        Event_Action();
        // Left clicks open the menu too when the item was asked to act on them.
        if (m_menu && (m_actionMask & 6))
            m_menu->popup(QCursor::pos());
        break;
    case QSystemTrayIcon::DoubleClick:
        Event_DoubleAction();
        break;
    default:
        break;
    }
}

} // namespace platform
