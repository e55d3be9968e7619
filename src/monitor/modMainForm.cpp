#include "monitor/modMainForm.h"

#include "core/modLivery.h"
#include "core/modUsefulFunctions.h"
#include "localization/modLanguages.h"
#include "monitor/frmMain.h"

namespace modMainForm {

void handleFormOpen()
{
    frmMain* w = frmMain::get();
    modLanguages::translateForm(w, QStringLiteral("FRMMAIN"));
    initMainForm();
    modUsefulFunctions::SizeFormLoad(w, QStringLiteral("FRMMAIN2"));
}

void initMainForm()
{
    using namespace modLivery;
    frmMain* w = frmMain::get();
    if (lvProgramTitle.isEmpty())
        w->setWindowTitle(lvProgName);
    else if (lvCustID == 6 && !modLanguages::lvCaptionLocal.trimmed().isEmpty())
        w->setWindowTitle(modLanguages::lvCaptionLocal);
    else
        w->setWindowTitle(lvProgramTitle);
}

} // namespace modMainForm
