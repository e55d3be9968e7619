/*
 * Places no social icons in this build and always returns 0.
 */
#include "core/modSocial.h"

namespace modSocial {

qint32 arrangeSocialIcons()
{
    return 0;
}

} // namespace modSocial
