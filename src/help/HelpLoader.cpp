// The help loader. Until the help file can be fetched there is no Help.xml to read,
// and loading changes nothing.
#include "localization/modLanguages.h"

namespace modLanguages {

void LoadHelp(const QString& /*name*/) {}

} // namespace modLanguages
