// Stand-in window, until this window is built: opens, shows its title, closes.
#include "help/frmAbout.h"

QPointer<frmAbout> frmAbout::s_instance;

frmAbout* frmAbout::get()
{
    if (!s_instance)
        s_instance = new frmAbout();
    return s_instance;
}

frmAbout::frmAbout()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About"));
    resize(400, 300);
}
