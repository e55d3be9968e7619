#include "monitor/Toolbar1.h"

#include "BuildConfig.h"
#include "platform/Resources.h"

#include <QActionEvent>
#include <QEvent>
#include <QStyle>
#include <QToolButton>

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
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged)
        fitButton(event->action());
}

bool Toolbar1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        return true;
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        if (auto* button = qobject_cast<QToolButton*>(watched))
            fitButton(button->defaultAction());
    return QToolBar::eventFilter(watched, event);
}

// A tool button adds the width of two blanks to its caption, besides its frame.
// With the system font at 11 points that pushes the last button behind the
// overflow mark (and widens the window that opens), in English and German; the
// frame and a little room on either side keep the captions apart.
void Toolbar1::fitButton(QAction* item)
{
    auto* button = item ? qobject_cast<QToolButton*>(widgetForAction(item)) : nullptr;
    if (!button)
        return;
    const int caption = button->fontMetrics().size(Qt::TextShowMnemonic, item->text()).width();
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    button->setMaximumWidth(qMax(caption, iconSize().width()) + 2 * (frame + 2));
}
