#pragma once
// The application object: one for the run, reached through App::get().
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class MyStatusItem;
class MyStatusMenu;
namespace platform {
class PlugMenuItem;
}

class App : public QObject {
    Q_OBJECT
public:
    static App& get();

    // The main window started hidden (setting "chkStartMin").
    bool bMin = false;
    // The status-bar menu's items; starts with one empty element.
    QList<platform::PlugMenuItem*> statusMenuItems{nullptr};
    QPointer<MyStatusMenu> mStatusMenu;
    MyStatusItem* mStatusItem = nullptr;

    // The whole run, inside the QApplication that main() made: the open event, the
    // event loop until a quit, the close event. Returns the exit code.
    int run();

    // Raised once when the program starts: status-bar item, set-up, first window.
    void Event_Open();
    // Raised when the program ends; nothing more to do then.
    void Event_Close();

private:
    App();
    ~App() override;
    std::unique_ptr<MyStatusItem> m_statusItem;
};
