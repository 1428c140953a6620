#pragma once
// The sound device, through SDL's own audio: SDL runs the audio thread, converts to whatever
// the device wants, and calls us for every block, where we mix what plays. We hand it rendered
// samples (no decoders: SDL_mixer's two dozen libraries bought us nothing).
//
// One-shots play once through from their layers at their default gains, up to OneShotVoices
// at a time (more: dropped). A long-lived instance (up to InstanceVoices) sums its layers, each
// at its gain, from one shared position: the layers stay in step to the sample, and gains ramp
// per sample (a parameter change never clicks). A streamed loop renders each block as it plays.
// Every voice is added to the block with 16-bit clipping, instances first.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int OutputRate = 44100;
    static constexpr int OneShotVoices = 36;
    static constexpr int InstanceVoices = 4;

    // Opens the default output device; null and an explanation when there is none.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* Name() const override { return "SDL audio"; }
    bool WantsSamples() const override { return true; }
    // Loops at the device's rate render while they play (no resampling on the audio thread).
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
        std::int16_t At(std::size_t frame, int side) const {
            return samples[frame * static_cast<std::size_t>(channels) + (channels == 2 ? static_cast<std::size_t>(side) : 0)];
        }
    };
    // What a one-shot's voice reads: its layers at fixed gains, once through.
    struct OneShotMix {
        std::vector<std::shared_ptr<const Pcm>> layers;
        std::vector<float> gains;
        std::size_t frames = 0;
        std::size_t position = 0;
    };
    // What an instance's voice reads; the audio thread owns `position` and `current`.
    struct InstanceMix {
        std::vector<std::shared_ptr<const Pcm>> layers;
        std::vector<std::atomic<float>> targets;
        std::vector<float> current;
        std::size_t frames = 0; // the longest layer
        std::size_t position = 0;
        bool loop = true;
        float step = 0.0f; // largest gain change per frame
        // A streamed loop renders each block into `block` instead (`layers` empty).
        std::unique_ptr<LoopStream> stream;
        std::vector<std::vector<float>> block;
    };

private:
    SdlAudioBackend() = default;
    struct LoadedEvent {
        bool loaded = false;
        bool loop = false;
        std::vector<float> defaultGains;                // a one-shot plays every layer at these
        std::vector<std::shared_ptr<const Pcm>> layers; // for one-shots and instances
        std::shared_ptr<const LoopStream> stream;       // a streamed loop at its start, instead
        std::shared_ptr<const Pcm> streamOnce;          // its one pass at the default mix, if ever asked for
    };
    struct Instance {
        int voice = -1; // slot in `playingInstances`, -1 once stopped
        std::unique_ptr<InstanceMix> mix;
    };

    static void Callback(void* self, std::uint8_t* stream, int length);
    void Mix(std::int16_t* out, std::size_t frames);
    std::shared_ptr<const Pcm> Convert(const std::vector<float>& stereo, int sampleRate) const;
    void Halt(Instance& instance);

    std::uint32_t device = 0; // SDL_AudioDeviceID
    std::vector<LoadedEvent> events;
    std::vector<Instance> instances;
    // What the audio thread mixes; changed only under the device's lock.
    InstanceMix* playingInstances[InstanceVoices] = {};
    std::vector<std::unique_ptr<OneShotMix>> playingOneShots;
    std::vector<std::int16_t> voiceBlock; // one voice's block, before it is added in
    std::atomic<bool> lost{false};
    bool paused = false;
};

} // namespace engine
