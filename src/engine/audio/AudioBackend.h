#pragma once
// Where the audio engine's sound goes: a device (SdlAudioBackend) or nowhere, with a record of
// what would have played (SilentAudioBackend). The engine talks to exactly one at a time and may
// swap it while events play (a device that opens late, or one that goes away).
//
// Events are numbered by their position in the loaded bank. Every call comes from the game's
// thread.
#include <memory>
#include <span>

#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;
    // A backend that plays sound wants rendered samples; the silent one needs names only.
    virtual bool WantsSamples() const = 0;
    // True when a loop at this rate may come as a LoopStream instead of whole samples.
    virtual bool StreamsLoops(int /*sampleRate*/) const { return false; }
    // Drops every loaded event and every instance (a new bank is coming).
    virtual void Clear() = 0;
    // The samples of one event, when they are ready (null for a backend that wants none).
    // An instance started before its event is loaded starts silent and is started again by
    // the engine once it is.
    virtual void Load(int event, const EventDesc& description, std::shared_ptr<const RenderedSound> sound) = 0;
    virtual bool IsLoaded(int event) const = 0;

    virtual void PlayOneShot(int event) = 0;
    // A long-lived instance of the event, looping if the event loops; a handle >= 0, or -1.
    virtual int StartInstance(int event) = 0;
    // One gain per layer of the event, 0 and up; applied smoothly by a device backend.
    virtual void SetLayerGains(int handle, std::span<const float> gains) = 0;
    virtual void StopInstance(int handle) = 0;
    // Holds every sound where it is, and lets it go on.
    virtual void SetPaused(bool paused) = 0;

    // True once the output device has gone away.
    virtual bool DeviceLost() const { return false; }
};

} // namespace engine
