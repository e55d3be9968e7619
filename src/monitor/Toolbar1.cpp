#include "monitor/Toolbar1.h"

#include "BuildConfig.h"
#include "platform/Resources.h"

#include <QActionEvent>
#include <QEvent>

Toolbar1::Toolbar1(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    setContextMenuPolicy(Qt::PreventContextMenu);

    auto picture = [](const char* file) {
        return QIcon(platform::resourcePicture(QString::fromLatin1(file)));
    };
    tiRefresh = appendButton(QStringLiteral("tiRefresh"), QStringLiteral("Refresh"), picture("v_1_1001.png"));
    tiEmail = appendButton(QStringLiteral("tiEmail"), QStringLiteral("Email Notification"),
                           picture("v_1_0307.png"));
    tiWeb = appendButton(QStringLiteral("tiWeb"), QStringLiteral("Website Notification"),
                         picture("v_1_0309.png"));
    tiProgram = appendButton(QStringLiteral("tiProgram"), QStringLiteral("Program Notification"),
                             picture("v_1_0606.png"));
    // Its caption is the brand's, given when the main window opens.
    tbWebsite = appendButton(QStringLiteral("tbWebsite"), QString::fromUtf8(BuildConfig::webHost),
                             picture("v_1_0308.png"));
}

QAction* Toolbar1::appendButton(const QString& name, const QString& caption, const QIcon& icon)
{
    auto* button = new QAction(icon, caption, this);
    button->setObjectName(name);
    button->setEnabled(true);
    button->setToolTip(QString());
    addAction(button);
    return button;
}

void Toolbar1::actionEvent(QActionEvent* event)
{
    QToolBar::actionEvent(event);
    // A button has no tooltip: the button would otherwise repeat its caption in one.
    // Its tooltip text is made afresh from the caption whenever the caption changes,
    // so the button's tooltip events are kept from it instead.
    if (event->type() == QEvent::ActionAdded)
        if (QWidget* button = widgetForAction(event->action()))
            button->installEventFilter(this);
}

bool Toolbar1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        return true;
    return QToolBar::eventFilter(watched, event);
}
