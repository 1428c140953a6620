#pragma once
// The sound device, through SDL2_mixer: it runs the audio thread, mixes channels, converts to
// whatever the device wants, and pauses and resumes. We hand it rendered samples.
//
// One-shots play as chunks on free channels (none free: dropped). A long-lived instance takes
// one reserved channel that loops a short silent chunk; the channel's effect writes the sum of
// the instance's layers into it, each at its gain, from one shared position. So the layers stay
// in step to the sample, and gains ramp per sample (a parameter change never clicks).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    static constexpr int OutputRate = 44100;
    static constexpr int MixChannels = 40;
    static constexpr int ReservedChannels = 4;

    // Opens the default output device; null and an explanation when there is none.
    static std::unique_ptr<SdlMixerBackend> Open(std::string& error);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    const char* Name() const override { return "SDL_mixer"; }
    bool WantsSamples() const override { return true; }
    // Loops at the device's rate render while they play (no resampling on the mixer thread).
    bool StreamsLoops(int sampleRate) const override { return sampleRate == OutputRate; }
    void Clear() override;
    void Load(int event, const EventDesc& description, std::shared_ptr<const RenderedSound> sound) override;
    bool IsLoaded(int event) const override;
    void PlayOneShot(int event) override;
    int StartInstance(int event) override;
    void SetLayerGains(int handle, std::span<const float> gains) override;
    void StopInstance(int handle) override;
    void SetPaused(bool paused) override;
    bool DeviceLost() const override { return lost.load(); }

    // Samples at the output rate, S16: one channel when both sides are the same (most one-shots
    // are), else two interleaved.
    struct Pcm {
        std::vector<std::int16_t> samples;
        int channels = 2;
        std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
        std::int16_t At(std::size_t frame, int side) const { return samples[frame * static_cast<std::size_t>(channels) + (channels == 2 ? static_cast<std::size_t>(side) : 0)]; }
    };
    // What a one-shot's channel effect reads: its layers at fixed gains, once through.
    struct OneShotMix {
        std::vector<std::shared_ptr<const Pcm>> layers;
        std::vector<float> gains;
        std::size_t frames = 0;
        std::size_t position = 0;
    };
    // What an instance's channel effect reads; the mixer thread owns `position` and `current`.
    struct InstanceMix {
        std::vector<std::shared_ptr<const Pcm>> layers;
        std::vector<std::atomic<float>> targets;
        std::vector<float> current;
        std::size_t frames = 0; // the longest layer
        std::size_t position = 0;
        bool loop = true;
        float step = 0.0f; // largest gain change per frame
        // A streamed loop renders each pass of the mixer into `block` instead (`layers` empty).
        std::unique_ptr<LoopStream> stream;
        std::vector<std::vector<float>> block;
    };

private:
    SdlMixerBackend();
    struct LoadedEvent {
        bool loaded = false;
        bool loop = false;
        // A one-shot plays every layer at its default gain, mixed on its channel as it plays
        // (no second, premixed copy).
        std::vector<float> defaultGains;
        std::vector<std::shared_ptr<const Pcm>> layers; // for one-shots and instances
        std::shared_ptr<const LoopStream> stream;       // a streamed loop at its start, instead
        std::shared_ptr<const Pcm> streamOnce;          // its one pass at the default mix, if ever asked for
    };
    struct Instance {
        int channel = -1;
        std::unique_ptr<InstanceMix> mix;
    };

    std::shared_ptr<const Pcm> Convert(const std::vector<float>& stereo, int sampleRate) const;
    void Halt(Instance& instance);

    std::vector<LoadedEvent> events;
    std::vector<Instance> instances;
    std::vector<std::int16_t> silence; // what effect channels loop under their effect
    Mix_Chunk* silentChunk = nullptr;
    std::atomic<bool> lost{false};
    bool paused = false;
};

} // namespace engine
