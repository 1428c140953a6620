#pragma once
// SDL2_mixer, opened when the sound device is first opened rather than linked: it brings some
// twenty-five libraries (FLAC, Opus, Vorbis, MP3, MOD, MIDI and their own) that every start
// would otherwise map and relocate before the first frame, while the game only hands it
// rendered samples.
#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) reserveChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_RegisterEffect) registerEffect = nullptr;
    decltype(&Mix_UnregisterAllEffects) unregisterAllEffects = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;

    // Opened once, on the first call from any thread; null when the library is missing or
    // lacks a function, with the reason in `error` and one log line.
    static const MixerLibrary* Get(std::string* error = nullptr);
};

} // namespace engine
