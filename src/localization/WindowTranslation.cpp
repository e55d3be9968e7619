// Window translation. Placeholder until translation by control-name keys is in:
// windows keep their design texts; the main window's list headings are still set.
#include "localization/modLanguages.h"

#include "monitor/frmMain.h"
#include "platform/Text.h"

namespace modLanguages {

void translateForm(QWidget* /*window*/, const QString& windowKey)
{
    if (platform::textEquals(windowKey, QStringLiteral("FRMMAIN")))
        frmMain::get()->initListcolumns();
}

QString getLangXML(QWidget* /*window*/, const QString& /*windowKey*/)
{
    return {};
}

} // namespace modLanguages
