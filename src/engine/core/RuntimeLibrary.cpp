/*
 * Opens a shared library with dlopen, looks up functions in it and keeps the first failure as
 * text.
 */
#include "engine/core/RuntimeLibrary.h"

#include <dlfcn.h>

namespace engine {

RuntimeLibrary::RuntimeLibrary(const char* libraryFile) : file(libraryFile) {
    handle = dlopen(libraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = "cannot load " + file + (reason ? std::string(": ") + reason : std::string());
    }
}

void* RuntimeLibrary::Find(const char* name) {
    void* symbol = handle ? dlsym(handle, name) : nullptr;
    // A failed open has already filled error, so lookups after it keep that reason.
    if (!symbol && error.empty()) error = file + " has no " + name;
    return symbol;
}

} // namespace engine
