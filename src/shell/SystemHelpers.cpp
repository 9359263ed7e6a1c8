/*
 * Hands unused heap pages back through glibc.
 */
#include "shell/SystemHelpers.h"

#include <malloc.h>

void TrimWorkingSet()
{
    // Zero leaves no spare padding at the heap's top.
    malloc_trim(0);
}
