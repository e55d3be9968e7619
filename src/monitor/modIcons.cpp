/*
 * Gives a window's controls the icon table's pictures: getIcon scans aIconArray comparing
 * upper-cased names, and changeFormIcons builds each lookup name from the window key, "_" and a
 * control's object name, then sets any picture found on toolbar buttons, bevel buttons, menu-bar
 * menus and their items.
 */
#include "monitor/modIcons.h"

#include "platform/Controls.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace modIcons {

QPixmap getIcon(const QString& name)
{
    const QString wanted = name.toUpper();
    QPixmap found;
    // The scan never stops early, so every entry is compared, even after a match.
    for (const clsIcons& entry : aIconArray)
        if (entry.Name.toUpper() == wanted)
            found = entry.Image;
    return found;
}

void changeFormIcons(QWidget* window, const QString& windowKey)
{
    // For window key "FRMMAIN" and a button named "tbWebsite", the lookup name is
    // "FRMMAIN_tbWebsite"; it matches an entry "FRMMAIN_TBWEBSITE" as well.
    auto lookUp = [&windowKey](const QString& name) { return getIcon(windowKey + QLatin1Char('_') + name); };

    for (QObject* control : platform::windowControls(window)) {
        switch (platform::controlKind(control)) {
        case platform::ControlKind::Toolbar:
            for (QAction* button : platform::toolButtons(qobject_cast<QToolBar*>(control))) {
                const QPixmap picture = lookUp(button->objectName());
                // A null picture means the table has no entry for this control, so its current
                // icon stays.
                if (!picture.isNull())
                    button->setIcon(QIcon(picture));
            }
            break;
        case platform::ControlKind::BevelButton: {
            const QPixmap picture = lookUp(control->objectName());
            if (!picture.isNull())
                qobject_cast<platform::BevelButton*>(control)->setIcon(QIcon(picture));
            break;
        }
        default:
            break;
        }
    }

    for (QMenu* menu : platform::menuBarMenus(platform::windowMenuBar(window))) {
        QPixmap picture = lookUp(menu->objectName());
        if (!picture.isNull())
            menu->setIcon(QIcon(picture));
        for (QAction* item : platform::menuItems(menu)) {
            picture = lookUp(item->objectName());
            if (!picture.isNull())
                item->setIcon(QIcon(picture));
        }
    }
}

} // namespace modIcons
