#pragma once
// The main window's menu bar: File, Edit, Languages, About and Help.
#include <QMenuBar>
#include <QPointer>

class QAction;
class QMenu;

class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    // The one bar, made on first use. The main window owns it once it is set there.
    static MenuBar1* get();

    // Each builds its menu and appends it to the bar.
    void FileMenu();
    void EditMenu();
    void mnuLanguages();
    void mnuAbout();
    void mnuHelp();

private:
    MenuBar1();
    QMenu* addNamedMenu(const QString& name, const QString& text);
    QAction* addItem(QMenu* menu, const QString& name, const QString& text, const QKeySequence& shortcut,
                     const QString& picture);
    QAction* addSeparator(QMenu* menu, const QString& name);

    static QPointer<MenuBar1> s_instance;
};
