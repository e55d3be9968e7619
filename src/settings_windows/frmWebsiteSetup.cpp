// Stand-in window, until this window is built: opens, shows its title, closes.
#include "settings_windows/frmWebsiteSetup.h"

QPointer<frmWebsiteSetup> frmWebsiteSetup::s_instance;

frmWebsiteSetup* frmWebsiteSetup::get()
{
    if (!s_instance)
        s_instance = new frmWebsiteSetup();
    return s_instance;
}

frmWebsiteSetup::frmWebsiteSetup()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Website Settings"));
    resize(400, 300);
}
