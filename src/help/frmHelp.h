#pragma once
// The help window: the help page of the current language in an HTML view that
// fills the window. The page is built when the window opens, from the first help
// that applies (the shipped language text, the installed Help.xml, the built-in
// English help), or after downloading Help.xml when the user agrees.
#include "platform/FramedWindow.h"

#include <QPointer>
#include <QString>

class QUrl;

namespace platform {
class HtmlView;
}

class frmHelp : public platform::FramedWindow {
    Q_OBJECT
public:
    // The single help window, created (and opened) on first use; a new one after
    // it has closed. The caller shows it.
    static frmHelp* get();

    platform::HtmlView* HTMLViewer1 = nullptr;

    // The temporary page written by openHelpFile; empty until one was written.
    QString fTempHelp;
    QString sFormName;

    // Writes strHelpFile to temphelp.html in the program's folder and shows it.
    void openHelpFile();

private:
    frmHelp();
    void Event_Open() override;
    void Event_Close() override;
    // A link of the page: a chapter of the page is scrolled to, a web address goes
    // to the browser, anything else is ignored.
    void HTMLViewer1_LinkClicked(const QUrl& link);

    static QPointer<frmHelp> s_instance;
};
