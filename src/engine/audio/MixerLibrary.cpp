/*
 * Loads SDL2_mixer at run time and fills a table of function pointers, so a machine without the
 * library still runs, only silent. Get opens it on first use and keeps the outcome, good or bad,
 * for the rest of the process. The table is handed out only when every function was found.
 */
#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The runtime name of Debian's libsdl2-mixer-2.0-0 (the soname the headers were built for).
constexpr const char* LibraryFile = "libSDL2_mixer-2.0.so.0";

// The pointers in api may be partly null unless ok is true.
struct Loaded {
    MixerLibrary api;
    bool ok = false;
    std::string error;
};

// Keeps only the first failure's message; later misses still return false.
template <class F>
bool Bind(void* library, const char* name, F& into, std::string& error) {
    into = reinterpret_cast<F>(dlsym(library, name));
    if (!into && error.empty()) error = std::string(LibraryFile) + " has no " + name;
    return into != nullptr;
}

Loaded Open() {
    Loaded loaded;
    // Kept open for the life of the process: the mixer thread runs until the device closes.
    void* library = dlopen(LibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        // dlerror may return null, which must not reach std::string.
        loaded.error = std::string("cannot load ") + LibraryFile + (reason ? std::string(": ") + reason : std::string());
        Log::Error("[Audio] " + loaded.error + "; the game runs silent (install the Debian package libsdl2-mixer-2.0-0)");
        return loaded;
    }
    MixerLibrary& api = loaded.api;
    std::string& e = loaded.error;
    // A single & evaluates every Bind where && would stop at the first miss, so each pointer is
    // assigned either way.
    const bool bound = Bind(library, "Mix_OpenAudioDevice", api.openAudioDevice, e) & Bind(library, "Mix_CloseAudio", api.closeAudio, e) &
                       Bind(library, "Mix_AllocateChannels", api.allocateChannels, e) &
                       Bind(library, "Mix_ReserveChannels", api.reserveChannels, e) &
                       Bind(library, "Mix_QuickLoad_RAW", api.quickLoadRaw, e) & Bind(library, "Mix_FreeChunk", api.freeChunk, e) &
                       Bind(library, "Mix_PlayChannel", api.playChannel, e) & Bind(library, "Mix_HaltChannel", api.haltChannel, e) &
                       Bind(library, "Mix_Playing", api.playing, e) &
                       Bind(library, "Mix_Volume", api.volume, e) & Bind(library, "Mix_RegisterEffect", api.registerEffect, e) &
                       Bind(library, "Mix_UnregisterAllEffects", api.unregisterAllEffects, e) &
                       Bind(library, "Mix_Pause", api.pause, e) & Bind(library, "Mix_Resume", api.resume, e);
    if (!bound) {
        Log::Error("[Audio] " + loaded.error + "; the game runs silent");
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

} // namespace

// Threads calling at the same time wait for the one that opens the library. A failure is not
// retried, but each later call still gets its message.
const MixerLibrary* MixerLibrary::Get(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Open(); });
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

} // namespace engine
