// Stand-in window, until this window is built: opens, shows its title, closes.
#include "help/frmHelp.h"

QPointer<frmHelp> frmHelp::s_instance;

frmHelp* frmHelp::get()
{
    if (!s_instance)
        s_instance = new frmHelp();
    return s_instance;
}

frmHelp::frmHelp()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Help"));
    resize(400, 300);
}
