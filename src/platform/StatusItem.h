#pragma once
// The status-bar (tray) item and its menu. The item keeps everything it was given
// (title, picture, menu), so tests can read it back where no tray exists; when the
// desktop offers a tray, the item also shows there.
#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <optional>

class QSystemTrayIcon;

namespace platform {

// True when the desktop has a system tray. Tests may decide the answer.
bool isSystemTrayAvailable();
void setSystemTrayAvailableOverride(std::optional<bool> available);

// A status-bar picture: a picture with its mask applied.
class PlugImage {
public:
    PlugImage() = default;
    PlugImage(const QPixmap& picture, const QPixmap& mask);
    QPixmap picture;
};

class PlugMenuItem : public QAction {
    Q_OBJECT
public:
    explicit PlugMenuItem(const QString& text = QString(), QObject* parent = nullptr);

    // Makes the object an ordinary item with that title (shown as it stands) and,
    // when the key text is not empty, that shortcut.
    void CreateMenuItem(const QString& title, const QString& keyEquivalent);
    // Makes the object a separator line.
    void CreateSeparator();
    // The title as given to CreateMenuItem.
    QString title() const { return m_title; }

    // A number kept with the item, telling its action.
    qint32 tag() const { return m_tag; }
    void setTag(qint32 tag) { m_tag = tag; }

private:
    QString m_title;
    qint32 m_tag = 0;
};

class PlugMenu : public QMenu {
    Q_OBJECT
public:
    explicit PlugMenu(QWidget* parent = nullptr);
    // Gives the menu its title (empty: none).
    void Constructor(const QString& title);
    // Appends the item below the items already there.
    void addItem(PlugMenuItem* item);
};

class PlugStatusItem : public QObject {
    Q_OBJECT
public:
    explicit PlugStatusItem(QObject* parent = nullptr);
    ~PlugStatusItem() override;

    // Puts the item on the status bar. The length is accepted for the record; the
    // tray decides its own size. Returns whether a tray shows it.
    bool CreateMenuRight(double length);

    QString Title() const { return m_title; }
    void setTitle(const QString& title);

    bool HighlightMode() const { return m_highlight; }
    void setHighlightMode(bool on) { m_highlight = on; }

    PlugImage image() const { return m_image; }
    void setImage(const PlugImage& image);

    // Which mouse actions open the menu (2 left down, 4 left up; 6 both).
    void SendActionOn(int mask) { m_actionMask = mask; }
    int actionMask() const { return m_actionMask; }

    QMenu* Menu() const { return m_menu.data(); }
    void setMenu(QMenu* menu);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Whether a real tray icon shows the item.
    bool isShownInTray() const { return m_tray != nullptr; }

    // Raised by the tray; subclasses answer them.
    virtual void Event_Action() {}
    virtual void Event_DoubleAction() {}

private:
    void onActivated(int reason);

    QString m_title;
    bool m_highlight = false;
    PlugImage m_image;
    int m_actionMask = 0;
    bool m_enabled = true;
    QPointer<QMenu> m_menu;
    QSystemTrayIcon* m_tray = nullptr;
};

} // namespace platform
