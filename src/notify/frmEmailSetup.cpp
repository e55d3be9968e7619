// Stand-in window, until this window is built: opens, shows its title, closes.
#include "notify/frmEmailSetup.h"

QPointer<frmEmailSetup> frmEmailSetup::s_instance;

frmEmailSetup* frmEmailSetup::get()
{
    if (!s_instance)
        s_instance = new frmEmailSetup();
    return s_instance;
}

frmEmailSetup::frmEmailSetup()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("E-mail Settings"));
    resize(400, 300);
}
