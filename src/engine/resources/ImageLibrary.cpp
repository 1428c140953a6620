/*
 * Finds SDL2_image's load and PNG save functions by name at run time. Open fills in a result whose
 * ok is set after both are bound, with error holding the reason otherwise; Get hands Open to
 * RuntimeLibrary::OpenOnce.
 */
#include "engine/resources/ImageLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/RuntimeLibrary.h"

namespace engine {
namespace {

// The runtime name of Debian's libsdl2-image-2.0-0 (the soname the headers were built for).
constexpr const char* LibraryFile = "libSDL2_image-2.0.so.0";

RuntimeLibrary::Loaded<ImageLibrary> Open() {
    RuntimeLibrary::Loaded<ImageLibrary> loaded;
    RuntimeLibrary library(LibraryFile);
    if (!library.IsOpen()) {
        loaded.error = library.Error();
        Log::Error("[Render] " + loaded.error + "; picture files cannot be read or written (install the Debian package libsdl2-image-2.0-0)");
        return loaded;
    }
    // The single & evaluates both sides, so the second name is looked up even when the first
    // fails; && would stop early.
    const bool bound = library.Bind("IMG_Load", loaded.api.load) & library.Bind("IMG_SavePNG", loaded.api.savePng);
    if (!bound) {
        loaded.error = library.Error();
        Log::Error("[Render] " + loaded.error + "; picture files cannot be read or written");
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

} // namespace

const ImageLibrary* ImageLibrary::Get(std::string* error) { return RuntimeLibrary::OpenOnce(Open, error); }

} // namespace engine
