/*
 * Builds the main window's single menu bar, made on first use by get() and held in a guarded
 * pointer, so a call after the bar is destroyed builds a new one. The constructor appends File,
 * Edit, Languages, About and Help, in that order. Every menu, item and separator gets an object
 * name, because the main window finds items by those names. Only Quit and the Edit items are
 * connected here; the main window connects the rest by name.
 */
#include "monitor/MenuBar1.h"

#include "monitor/modMainForm.h"
#include "platform/EditCommands.h"
#include "platform/Resources.h"

#include <QAction>
#include <QMenu>

// The pointer turns null when the bar is destroyed, so get() never returns a deleted bar.
QPointer<MenuBar1> MenuBar1::s_instance;

MenuBar1* MenuBar1::get()
{
    if (!s_instance)
        s_instance = new MenuBar1();
    return s_instance;
}

// The order of these calls is the left-to-right order of the menus on the bar.
MenuBar1::MenuBar1()
{
    FileMenu();
    EditMenu();
    mnuLanguages();
    mnuAbout();
    mnuHelp();
}

QMenu* MenuBar1::addNamedMenu(const QString& name, const QString& text)
{
    QMenu* menu = addMenu(text);
    // The menu and its action carry the same name, so a lookup by name finds the menu whether it
    // checks menus or actions.
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction* MenuBar1::addItem(QMenu* menu, const QString& name, const QString& text, const QKeySequence& shortcut,
                           const QString& picture)
{
    // The item is a child of its menu and goes when the menu goes.
    auto* item = new QAction(text, menu);
    item->setObjectName(name);
    // An empty key sequence leaves the item without a shortcut.
    item->setShortcut(shortcut);
    // An empty picture name leaves the item without an icon.
    if (!picture.isEmpty())
        item->setIcon(QIcon(platform::resourcePicture(picture)));
    menu->addAction(item);
    return item;
}

QAction* MenuBar1::addSeparator(QMenu* menu, const QString& name)
{
    // A line without text: styles print a separator's text beside its line.
    QAction* item = menu->addSeparator();
    item->setObjectName(name);
    return item;
}

void MenuBar1::FileMenu()
{
    QMenu* menu = addNamedMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"));
    // Nothing connects this item here; the main window connects it by its name.
    addItem(menu, QStringLiteral("mnuProxy"), QStringLiteral("Connection Settings"), {},
            QStringLiteral("v_1_0610.png"));
    addSeparator(menu, QStringLiteral("UntitledSeparator"));
    QAction* quit = addItem(menu, QStringLiteral("FileQuit"), QStringLiteral("&Quit"),
                            QKeySequence(Qt::CTRL | Qt::Key_Q), QStringLiteral("v_1_0907.png"));
    // On macOS, Qt moves an item with this role into the application menu.
    quit->setMenuRole(QAction::QuitRole);
    // The program does not quit when its last window closes, so quitting goes through its own
    // routine.
    connect(quit, &QAction::triggered, this, [] { modMainForm::quitApplication(); });
}

void MenuBar1::EditMenu()
{
    using platform::EditCommand;
    QMenu* menu = addNamedMenu(QStringLiteral("EditMenu"), QStringLiteral("&Edit"));
    // Each item is paired with its command so that the show and hide handlers can check and reset
    // every item.
    QList<QPair<QAction*, EditCommand>> commands;
    commands.append({addItem(menu, QStringLiteral("EditUndo"), QStringLiteral("&Undo"),
                             QKeySequence(Qt::CTRL | Qt::Key_Z), QStringLiteral("v_1_0709.png")),
                     EditCommand::Undo});
    addSeparator(menu, QStringLiteral("UntitledMenu1"));
    commands.append({addItem(menu, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
                             QStringLiteral("v_1_0608.png")),
                     EditCommand::Cut});
    commands.append({addItem(menu, QStringLiteral("EditCopy"), QStringLiteral("&Copy"),
                             QKeySequence(Qt::CTRL | Qt::Key_C), QStringLiteral("v_1_0610.png")),
                     EditCommand::Copy});
    commands.append({addItem(menu, QStringLiteral("EditPaste"), QStringLiteral("&Paste"),
                             QKeySequence(Qt::CTRL | Qt::Key_V), QStringLiteral("v_1_0609.png")),
                     EditCommand::Paste});
    commands.append({addItem(menu, QStringLiteral("EditClear"), QStringLiteral("&Delete"), {},
                             QStringLiteral("v_1_0809.png")),
                     EditCommand::Clear});
    addSeparator(menu, QStringLiteral("UntitledMenu0"));
    commands.append({addItem(menu, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"),
                             QKeySequence(Qt::CTRL | Qt::Key_A), QStringLiteral("v_1_0904.png")),
                     EditCommand::SelectAll});

    // The items act on the focused text control. While the menu is open they show
    // which of them would act; closed, all stay enabled so their keys reach them.
    for (const auto& [item, command] : commands)
        connect(item, &QAction::triggered, this, [c = command] { platform::runEditCommand(c); });
    // The list is captured by value: these handlers run long after this function has returned.
    connect(menu, &QMenu::aboutToShow, this, [commands] {
        for (const auto& [item, command] : commands)
            item->setEnabled(platform::canRunEditCommand(command));
    });
    connect(menu, &QMenu::aboutToHide, this, [commands] {
        for (const auto& c : commands)
            c.first->setEnabled(true);
    });
}

void MenuBar1::mnuLanguages()
{
    QMenu* menu = addNamedMenu(QStringLiteral("mnuLanguages"), QStringLiteral("&Languages"));
    // Like the About and Help items, this one is connected by the main window, which finds it by
    // name.
    addItem(menu, QStringLiteral("mnuChangeLanguages"), QStringLiteral("&Change Language"), {},
            QStringLiteral("v_1_0413.png"));
}

void MenuBar1::mnuAbout()
{
    QMenu* menu = addNamedMenu(QStringLiteral("mnuAbout"), QStringLiteral("&About"));
    addItem(menu, QStringLiteral("mnuAboutThis"), QStringLiteral("&About this software"), {},
            QStringLiteral("Symbol-Information.png"));
}

void MenuBar1::mnuHelp()
{
    QMenu* menu = addNamedMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    addItem(menu, QStringLiteral("mnuViewHelp"), QStringLiteral("View &Help"), QKeySequence(Qt::Key_F1),
            QStringLiteral("Symbol-Help.png"));
}
