#pragma once
// The main window's toolbar: refresh, the three notification setups and the
// brand's website.
#include <QAction>
#include <QToolBar>

class Toolbar1 : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar1(QWidget* parent = nullptr);

    QAction* tiRefresh = nullptr;
    QAction* tiEmail = nullptr;
    QAction* tiWeb = nullptr;
    QAction* tiProgram = nullptr;
    QAction* tbWebsite = nullptr;

    // A new button at the end of the toolbar.
    QAction* appendButton(const QString& name, const QString& caption, const QIcon& icon);

protected:
    void actionEvent(QActionEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the button of the item no wider than its caption or picture needs.
    void fitButton(QAction* item);
};
