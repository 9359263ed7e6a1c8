// The media libraries (FFmpeg, Qt Multimedia, the picture and cipher
// libraries) load on the program's first call into them rather than at
// start: the program calls them through stubs (made at build time by
// LazyLibraries.sh) that jump through a slot; a slot first leads here,
// where the library is opened and the function found and put in the slot.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
struct LazySymbol {
    const char *name;
    int library;
};
#include "LazyLibraryTable.h"

constexpr int kLibraryCount = int(sizeof(kLazyLibraries) / sizeof(kLazyLibraries[0]));

void *LibraryHandle(int library)
{
    static std::mutex mutex;
    static void *handles[kLibraryCount] = {};
    const std::lock_guard<std::mutex> lock(mutex);
    if (!handles[library])
        handles[library] = dlopen(kLazyLibraries[library], RTLD_NOW | RTLD_GLOBAL);
    return handles[library];
}
} // namespace

extern "C" {
extern void *lumora_lazy_slots[];

__attribute__((visibility("hidden"))) void *lumora_lazy_resolve(unsigned long index)
{
    const LazySymbol &symbol = kLazySymbols[index];
    void *handle = LibraryHandle(symbol.library);
    void *function = handle ? dlsym(handle, symbol.name) : nullptr;
    if (!function) {
        // As the loader would have said at start, had the library been linked the ordinary way.
        std::fprintf(stderr, "lumora: %s: %s\n", kLazyLibraries[symbol.library], dlerror());
        std::abort();
    }
    __atomic_store_n(&lumora_lazy_slots[index], function, __ATOMIC_RELEASE);
    return function;
}
}
