#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/MixerLibrary.h"

namespace engine {
namespace {

// Every call below comes from a backend that Open made, so the library is there.
const MixerLibrary& Mixer() { return *MixerLibrary::Get(); }

// Gains ramp over this long at most: fast enough to follow the game, slow enough not to click.
constexpr float RampSeconds = 0.03f;

// Runs on the mixer thread for an instance's channel: replaces the silence in `stream` (S16
// stereo) with the instance's layers at their gains.
// As the whole-loop path stores it: 16 bits, rounded.
Sint16 Quantise(float sample) { return static_cast<Sint16>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)); }

void MixStream(SdlMixerBackend::InstanceMix& mix, Sint16* out, std::size_t frames, const float* targets) {
    const std::size_t layers = std::min<std::size_t>(mix.block.size(), 16);
    float* pointers[16];
    for (std::size_t l = 0; l < layers; ++l) {
        if (mix.block[l].size() < frames * 2) mix.block[l].resize(frames * 2); // a larger pass than the device's
        pointers[l] = mix.block[l].data();
    }
    mix.stream->Render(frames, pointers);
    for (std::size_t f = 0; f < frames; ++f) {
        float left = 0.0f, right = 0.0f;
        for (std::size_t l = 0; l < layers; ++l) {
            float& gain = mix.current[l];
            if (gain != targets[l]) {
                const float delta = targets[l] - gain;
                gain = std::fabs(delta) <= mix.step ? targets[l] : gain + (delta > 0 ? mix.step : -mix.step);
            }
            if (gain == 0.0f) continue;
            left += static_cast<float>(Quantise(pointers[l][f * 2])) * gain;
            right += static_cast<float>(Quantise(pointers[l][f * 2 + 1])) * gain;
        }
        out[f * 2] = static_cast<Sint16>(std::clamp(left, -32768.0f, 32767.0f));
        out[f * 2 + 1] = static_cast<Sint16>(std::clamp(right, -32768.0f, 32767.0f));
    }
}

void MixInstance(int /*channel*/, void* stream, int length, void* data) {
    auto& mix = *static_cast<SdlMixerBackend::InstanceMix*>(data);
    auto* out = static_cast<Sint16*>(stream);
    const std::size_t frames = static_cast<std::size_t>(length) / (2 * sizeof(Sint16));
    const std::size_t layers = mix.stream ? mix.block.size() : mix.layers.size();
    float targets[16];
    for (std::size_t l = 0; l < layers && l < 16; ++l) targets[l] = mix.targets[l].load(std::memory_order_relaxed);
    if (mix.stream) {
        MixStream(mix, out, frames, targets);
        return;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        float left = 0.0f, right = 0.0f;
        if (mix.position < mix.frames) {
            for (std::size_t l = 0; l < layers && l < 16; ++l) {
                float& gain = mix.current[l];
                if (gain != targets[l]) {
                    const float delta = targets[l] - gain;
                    gain = std::fabs(delta) <= mix.step ? targets[l] : gain + (delta > 0 ? mix.step : -mix.step);
                }
                const SdlMixerBackend::Pcm& pcm = *mix.layers[l];
                if (gain == 0.0f || mix.position >= pcm.Frames()) continue;
                left += static_cast<float>(pcm.At(mix.position, 0)) * gain;
                right += static_cast<float>(pcm.At(mix.position, 1)) * gain;
            }
            if (++mix.position == mix.frames && mix.loop) mix.position = 0;
        }
        out[f * 2] = static_cast<Sint16>(std::clamp(left, -32768.0f, 32767.0f));
        out[f * 2 + 1] = static_cast<Sint16>(std::clamp(right, -32768.0f, 32767.0f));
    }
}

// Runs on the mixer thread for a one-shot's channel: its layers at their gains, then silence
// for what is left of the last pass of the silent chunk under it.
void MixOneShot(int /*channel*/, void* stream, int length, void* data) {
    auto& play = *static_cast<SdlMixerBackend::OneShotMix*>(data);
    auto* out = static_cast<Sint16*>(stream);
    const std::size_t frames = static_cast<std::size_t>(length) / (2 * sizeof(Sint16));
    for (std::size_t f = 0; f < frames; ++f, ++play.position) {
        float left = 0.0f, right = 0.0f;
        if (play.position < play.frames) {
            for (std::size_t l = 0; l < play.layers.size(); ++l) {
                const SdlMixerBackend::Pcm& pcm = *play.layers[l];
                if (play.position >= pcm.Frames()) continue;
                left += static_cast<float>(pcm.At(play.position, 0)) * play.gains[l];
                right += static_cast<float>(pcm.At(play.position, 1)) * play.gains[l];
            }
        }
        // Rounded as the premixed copy it replaces was.
        out[f * 2] = static_cast<Sint16>(std::lround(std::clamp(left, -32767.0f, 32767.0f)));
        out[f * 2 + 1] = static_cast<Sint16>(std::lround(std::clamp(right, -32767.0f, 32767.0f)));
    }
}

// SDL_mixer calls this when the channel ends, is halted, or the effect is removed.
void OneShotDone(int /*channel*/, void* data) { delete static_cast<SdlMixerBackend::OneShotMix*>(data); }

// Told by SDL's event queue when an output device goes away; we only ever open one.
int WatchDeviceRemoval(void* data, SDL_Event* event) {
    // SDL may call this from another thread, so it only sets an atomic flag, which the engine
    // reads through DeviceLost in Update.
    if (event->type == SDL_AUDIODEVICEREMOVED && !event->adevice.iscapture)
        static_cast<std::atomic<bool>*>(data)->store(true);
    return 1;
}

} // namespace

SdlMixerBackend::SdlMixerBackend() : silence(static_cast<std::size_t>(OutputRate) / 4 * 2, 0) {
    silentChunk = Mixer().quickLoadRaw(reinterpret_cast<Uint8*>(silence.data()), static_cast<Uint32>(silence.size() * sizeof(std::int16_t)));
}

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
    if (!MixerLibrary::Get(&error)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No changes allowed: SDL converts to the device, and our samples are always S16 stereo.
    if (Mixer().openAudioDevice(OutputRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mixer().allocateChannels(MixChannels);
    Mixer().reserveChannels(ReservedChannels);
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    SDL_AddEventWatch(WatchDeviceRemoval, &backend->lost);
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    SDL_DelEventWatch(WatchDeviceRemoval, &lost);
    Clear(); // channels stop and chunks are freed while the mixer is still open
    if (silentChunk) Mixer().freeChunk(silentChunk);
    Mixer().closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const SdlMixerBackend::Pcm> SdlMixerBackend::Convert(const std::vector<float>& stereo, int sampleRate) const {
    auto pcm = std::make_shared<Pcm>();
    if (stereo.empty()) return pcm;
    std::vector<float> resampled;
    const std::vector<float>* source = &stereo;
    if (sampleRate != OutputRate) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 2, sampleRate, AUDIO_F32SYS, 2, OutputRate) > 0) {
            resampled.resize(stereo.size() * static_cast<std::size_t>(std::max(1, cvt.len_mult)) + 16);
            std::memcpy(resampled.data(), stereo.data(), stereo.size() * sizeof(float));
            cvt.buf = reinterpret_cast<Uint8*>(resampled.data());
            cvt.len = static_cast<int>(stereo.size() * sizeof(float));
            if (SDL_ConvertAudio(&cvt) == 0) {
                resampled.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
                source = &resampled;
            }
        }
    }
    std::vector<std::int16_t>& out = pcm->samples;
    out.resize(source->size());
    for (std::size_t i = 0; i < source->size(); ++i) out[i] = Quantise((*source)[i]);
    bool same = true;
    for (std::size_t f = 0; f + 1 < out.size() && same; f += 2) same = out[f] == out[f + 1];
    if (same) {
        // Both sides alike: keep one.
        for (std::size_t f = 0; f < out.size() / 2; ++f) out[f] = out[f * 2];
        out.resize(out.size() / 2);
        out.shrink_to_fit();
        pcm->channels = 1;
    }
    return pcm;
}

void SdlMixerBackend::Clear() {
    for (Instance& instance : instances) Halt(instance);
    instances.clear();
    Mixer().haltChannel(-1);
    events.clear();
}

void SdlMixerBackend::Load(int event, const EventDesc& /*description*/, std::shared_ptr<const RenderedSound> sound) {
    if (event < 0 || !sound) return;
    if (events.size() <= static_cast<std::size_t>(event)) events.resize(static_cast<std::size_t>(event) + 1);
    LoadedEvent& loaded = events[static_cast<std::size_t>(event)];
    loaded.loop = sound->loop;
    loaded.layers.clear();
    loaded.streamOnce.reset();
    loaded.stream = sound->stream;
    loaded.defaultGains.clear();
    for (const RenderedLayer& layer : sound->layers) {
        loaded.defaultGains.push_back(sound->layers.size() == 1 ? 1.0f : std::max(layer.GainAt({}), 0.0f));
        if (!sound->stream) loaded.layers.push_back(Convert(layer.samples, sound->sampleRate));
    }
    loaded.loaded = true;
}

bool SdlMixerBackend::IsLoaded(int event) const {
    return event >= 0 && static_cast<std::size_t>(event) < events.size() && events[static_cast<std::size_t>(event)].loaded;
}

void SdlMixerBackend::PlayOneShot(int event) {
    if (!IsLoaded(event) || !silentChunk) return;
    LoadedEvent& loaded = events[static_cast<std::size_t>(event)];
    if (loaded.stream && !loaded.streamOnce) {
        // Once through the loop at its default mix, rendered now: no game plays its music as a
        // one-shot, so this is kept simple rather than fast.
        LoopStream stream(*loaded.stream);
        const std::size_t layers = std::min<std::size_t>(stream.LayerCount(), 16);
        auto mixed = std::make_shared<Pcm>();
        mixed->samples.resize(stream.LoopFrames() * 2);
        std::vector<std::vector<float>> block(layers, std::vector<float>(4096 * 2));
        float* pointers[16];
        for (std::size_t l = 0; l < layers; ++l) pointers[l] = block[l].data();
        for (std::size_t done = 0; done < stream.LoopFrames();) {
            const std::size_t count = std::min<std::size_t>(4096, stream.LoopFrames() - done);
            stream.Render(count, pointers);
            for (std::size_t i = 0; i < count * 2; ++i) {
                float sum = 0.0f;
                for (std::size_t l = 0; l < layers && l < loaded.defaultGains.size(); ++l)
                    sum += static_cast<float>(Quantise(block[l][i])) * loaded.defaultGains[l];
                mixed->samples[done * 2 + i] = static_cast<std::int16_t>(std::lround(std::clamp(sum, -32767.0f, 32767.0f)));
            }
            done += count;
        }
        loaded.streamOnce = std::move(mixed);
    }
    auto play = std::make_unique<OneShotMix>();
    if (loaded.streamOnce) {
        play->layers = {loaded.streamOnce};
        play->gains = {1.0f};
    } else {
        play->layers = loaded.layers;
        play->gains = loaded.defaultGains;
    }
    for (const auto& layer : play->layers) play->frames = std::max(play->frames, layer->Frames());
    if (play->frames == 0) return;
    // A free channel outside the instances' ones; none free: the sound is dropped, as
    // SDL_mixer itself would.
    int channel = -1;
    for (int c = ReservedChannels; c < MixChannels && channel < 0; ++c)
        if (!Mixer().playing(c)) channel = c;
    if (channel < 0) return;
    // The effect goes on before the channel plays; the silent chunk under it runs whole passes.
    const std::size_t passFrames = silence.size() / 2;
    const int loops = static_cast<int>((play->frames + passFrames - 1) / passFrames) - 1;
    OneShotMix* mix = play.release();
    if (!Mixer().registerEffect(channel, MixOneShot, OneShotDone, mix)) {
        delete mix;
        return;
    }
    Mixer().volume(channel, MIX_MAX_VOLUME);
    if (Mixer().playChannel(channel, silentChunk, loops) < 0) Mixer().unregisterAllEffects(channel); // frees the mix
}

int SdlMixerBackend::StartInstance(int event) {
    if (!IsLoaded(event) || !silentChunk) return -1;
    const LoadedEvent& loaded = events[static_cast<std::size_t>(event)];
    int channel = -1;
    for (int c = 0; c < ReservedChannels && channel < 0; ++c) {
        const bool taken = std::any_of(instances.begin(), instances.end(), [c](const Instance& i) { return i.channel == c; });
        if (!taken) channel = c;
    }
    if (channel < 0) return -1;
    Instance instance;
    instance.channel = channel;
    instance.mix = std::make_unique<InstanceMix>();
    InstanceMix& mix = *instance.mix;
    mix.layers = loaded.layers;
    std::size_t layerCount = mix.layers.size();
    if (loaded.stream) {
        // Its own copy, from the loop's start; the mixer thread renders it from here on.
        mix.stream = std::make_unique<LoopStream>(*loaded.stream);
        layerCount = mix.stream->LayerCount();
        mix.block.assign(layerCount, std::vector<float>(4096 * 2));
        mix.frames = mix.stream->LoopFrames();
    }
    mix.targets = std::vector<std::atomic<float>>(layerCount);
    mix.current.assign(layerCount, 0.0f);
    for (const auto& layer : mix.layers) mix.frames = std::max(mix.frames, layer->Frames());
    mix.loop = loaded.loop;
    mix.step = 1.0f / (RampSeconds * OutputRate);
    Mixer().volume(channel, MIX_MAX_VOLUME);
    // The effect goes on before the channel plays, so not one pass of it is missed.
    Mixer().registerEffect(channel, MixInstance, nullptr, instance.mix.get());
    Mixer().playChannel(channel, silentChunk, -1);
    if (paused) Mixer().pause(channel);
    instances.push_back(std::move(instance));
    return static_cast<int>(instances.size()) - 1;
}

void SdlMixerBackend::SetLayerGains(int handle, std::span<const float> layerGains) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= instances.size()) return;
    Instance& instance = instances[static_cast<std::size_t>(handle)];
    if (!instance.mix) return;
    // Surplus gains are ignored, and layers without a gain keep their last target.
    for (std::size_t l = 0; l < instance.mix->targets.size() && l < layerGains.size(); ++l)
        instance.mix->targets[l].store(layerGains[l], std::memory_order_relaxed);
}

void SdlMixerBackend::Halt(Instance& instance) {
    if (instance.channel < 0) return;
    // Both take the mixer's lock: once they return, the effect will not run again.
    Mixer().haltChannel(instance.channel);
    Mixer().unregisterAllEffects(instance.channel);
    instance.channel = -1;
    instance.mix.reset();
}

void SdlMixerBackend::StopInstance(int handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= instances.size()) return;
    Halt(instances[static_cast<std::size_t>(handle)]);
}

void SdlMixerBackend::SetPaused(bool isPaused) {
    if (paused == isPaused) return;
    paused = isPaused;
    if (paused) Mixer().pause(-1);
    else Mixer().resume(-1);
}

} // namespace engine
