#pragma once
// Up/down arrows beside a field: two small arrow buttons that step a value. They
// take no keyboard focus, so typing stays in the field.
#include <QWidget>

class QToolButton;

namespace platform {

class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void up();
    void down();

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

} // namespace platform
