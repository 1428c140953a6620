#include "engine/resources/ImageLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The runtime name of Debian's libsdl2-image-2.0-0 (the soname the headers were built for).
constexpr const char* LibraryFile = "libSDL2_image-2.0.so.0";

struct Loaded {
    ImageLibrary api;
    bool ok = false;
    std::string error;
};

template <class F>
bool Bind(void* library, const char* name, F& into, std::string& error) {
    into = reinterpret_cast<F>(dlsym(library, name));
    if (!into && error.empty()) error = std::string(LibraryFile) + " has no " + name;
    return into != nullptr;
}

Loaded Open() {
    Loaded loaded;
    void* library = dlopen(LibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        loaded.error = std::string("cannot load ") + LibraryFile + (reason ? std::string(": ") + reason : std::string());
        Log::Error("[Render] " + loaded.error + "; picture files cannot be read or written (install the Debian package libsdl2-image-2.0-0)");
        return loaded;
    }
    std::string& e = loaded.error;
    const bool bound = Bind(library, "IMG_Load", loaded.api.load, e) & Bind(library, "IMG_SavePNG", loaded.api.savePng, e);
    if (!bound) {
        Log::Error("[Render] " + loaded.error + "; picture files cannot be read or written");
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

} // namespace

const ImageLibrary* ImageLibrary::Get(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Open(); });
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

} // namespace engine
