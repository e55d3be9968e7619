#pragma once
// The agreement window: the user accepts the user agreement before going on.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace platform {
class ImageWell;
}

class frmAgreement : public QWidget {
    Q_OBJECT
public:
    // The single agreement window, created (and opened) on first use; a new one
    // after it has closed.
    static frmAgreement* get();

    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;
    platform::ImageWell* imgBanner = nullptr;
    QLabel* txtAgree = nullptr;
    QPlainTextEdit* txtEULA = nullptr;
    QCheckBox* chkUser = nullptr;

    void cmdNext_Action();
    void cmdCancel_Action();
    void chkUser_Action();

protected:
    // The close box declines, like Cancel: the program never runs on without a window.
    void closeEvent(QCloseEvent* event) override;
    // The text area fills the room between the banner and the check box; the check
    // box and the buttons stay at the bottom.
    void resizeEvent(QResizeEvent* event) override;

private:
    frmAgreement();
    void Event_Open();
    static QPointer<frmAgreement> s_instance;
    bool m_accepted = false;
};
