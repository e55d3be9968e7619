// Stand-in agreement window, replaced by the real one with the localization.
#include "core/frmAgreement.h"

#include "core/modLivery.h"

QPointer<frmAgreement> frmAgreement::s_instance;

frmAgreement* frmAgreement::get()
{
    if (!s_instance)
        s_instance = new frmAgreement();
    return s_instance;
}

frmAgreement::frmAgreement()
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(541, 417);
    setWindowTitle(modLivery::lvProgName);
}
