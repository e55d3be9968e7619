// Stand-in window, until this window is built: opens, shows its title, closes.
#include "settings_windows/frmProxy.h"

QPointer<frmProxy> frmProxy::s_instance;

frmProxy* frmProxy::get()
{
    if (!s_instance)
        s_instance = new frmProxy();
    return s_instance;
}

frmProxy::frmProxy()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Connection Settings"));
    resize(400, 300);
}
