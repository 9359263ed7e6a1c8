/*
 * Construction alone begins the work: FcInit loads Fontconfig's default configuration.
 */
#include "platform/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

FontWarmUp::FontWarmUp()
{
    Begin([] { FcInit(); });
}
