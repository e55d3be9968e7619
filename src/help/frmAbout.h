#pragma once
// The about window: the program's name over the banner, its version, the company
// it is branded for and a link to the brand's website.
#include "platform/FramedWindow.h"

#include <QLabel>
#include <QPointer>

namespace platform {
class ImageWell;
}

class frmAbout : public platform::FramedWindow {
    Q_OBJECT
public:
    // The single about window, created (and opened) on first use; a new one after
    // it has closed. The caller shows it.
    static frmAbout* get();

    QString sFormName;

    // Controls, in creation order.
    platform::ImageWell* imgBanner = nullptr;
    QLabel* txtProgramName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblWebsite = nullptr;
    QLabel* lblOwner = nullptr;
    QLabel* txtVersion = nullptr;
    QLabel* txtOwner = nullptr;
    QLabel* txtWebsite = nullptr;
    // The information icons of the Version, Owner and Website rows.
    platform::ImageWell* Canvas1 = nullptr;
    platform::ImageWell* Canvas2 = nullptr;
    platform::ImageWell* Canvas3 = nullptr;

    // A press on the website value opens the brand's website; the press is not
    // followed further.
    bool txtWebsite_MouseDown(int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmAbout();
    void Event_Open() override;
    void Event_Close() override;
    // Places the captions and values of the three rows after the captions' texts.
    void placeRows();

    static QPointer<frmAbout> s_instance;
};
