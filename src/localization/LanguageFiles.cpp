// Language files and their catalogue. Placeholder until the language files are in:
// nothing is installed and the built-in English table answers every caption.
#include "localization/modLanguages.h"

namespace modLanguages {

void createLanguageFiles() {}

QList<QString> ListLangs()
{
    return {QStringLiteral("English - English")};
}

void LoadLang(const QString& /*name*/) {}

} // namespace modLanguages
