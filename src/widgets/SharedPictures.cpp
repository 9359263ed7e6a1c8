/*
 * Holds the one set of picture lists, constructed at the first call.
 */
#include "widgets/SharedPictures.h"

SharedPictures &Pictures()
{
    static SharedPictures pictures;
    return pictures;
}
