/*
 * Maps library loading onto dlopen, dlsym and dlclose; null arguments fail without a call.
 */
#include "library_loading.h"

#include <dlfcn.h>

HMODULE LoadLibraryA(const char* file_name) {
    if (file_name == nullptr) return nullptr;
    // RTLD_NOW makes a missing symbol fail the load itself.
    return ::dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
}

FARPROC GetProcAddress(HMODULE library, const char* name) {
    if (library == nullptr || name == nullptr) return nullptr;
    return reinterpret_cast<FARPROC>(::dlsym(library, name));
}

BOOL FreeLibrary(HMODULE library) {
    if (library == nullptr) return 0;
    return ::dlclose(library) == 0 ? 1 : 0;
}
