// Stand-in window, until this window is built: opens, shows its title, closes.
#include "settings_windows/frmProgramSetup.h"

QPointer<frmProgramSetup> frmProgramSetup::s_instance;

frmProgramSetup* frmProgramSetup::get()
{
    if (!s_instance)
        s_instance = new frmProgramSetup();
    return s_instance;
}

frmProgramSetup::frmProgramSetup()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Program Settings"));
    resize(400, 300);
}
