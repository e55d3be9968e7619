#pragma once
// The main window.
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTreeWidget>

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The single main window, created (and opened) on first use.
    static frmMain* get();
    // The window, or nullptr when it has not been created.
    static frmMain* existing();

    QLabel* txtStatus = nullptr;
    QLineEdit* txtIntIP = nullptr;
    QLineEdit* txtExtIP = nullptr;
    QTreeWidget* lstIPs = nullptr;

    // Seconds counted since the last periodic refresh.
    qint32 iTimRefresh = 0;

    void getExternalIP();
    void getInternalIP();
    void initListcolumns();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmMain();
    void Event_Open();
    static QPointer<frmMain> s_instance;
};
