// Stand-in window, until this window is built: opens, shows its title, closes.
#include "help/frmLangs.h"

QPointer<frmLangs> frmLangs::s_instance;

frmLangs* frmLangs::get()
{
    if (!s_instance)
        s_instance = new frmLangs();
    return s_instance;
}

frmLangs::frmLangs()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Languages"));
    resize(400, 300);
}
