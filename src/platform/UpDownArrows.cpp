/*
 * Two 16x11 arrow buttons are stacked with no margin or gap, and each button's click is forwarded
 * as this widget's up or down signal. Auto-repeat makes a held button repeat its click, so holding
 * an arrow keeps stepping the value.
 */
#include "platform/UpDownArrows.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace platform {

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* b : {m_up, m_down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        layout->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, &UpDownArrows::up);
    connect(m_down, &QToolButton::clicked, this, &UpDownArrows::down);
}

} // namespace platform
