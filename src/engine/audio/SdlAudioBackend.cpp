/*
 * Turns loaded sounds into 16-bit stereo PCM on the game's side and mixes what is playing into
 * SDL's buffer on the audio thread. Load stores each event's layers, PlayOneShot and StartInstance
 * build a complete voice from them, and Callback passes each device block to Mix, which runs the
 * voices one after another through MixInstance and MixOneShot. The two sides meet in the voice
 * lists and the pause flag, which change under the device lock that SDL also holds around the
 * callback, and in atomic gain targets, which need no lock. Open must finish its buffers before it
 * unpauses the device.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Gains ramp over this long at most: fast enough to follow the game, slow enough not to click.
constexpr float RampSeconds = 0.03f;

// As the whole-loop path stores it: 16 bits, rounded.
Sint16 Quantise(float sample) { return static_cast<Sint16>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)); }

// Renders one block of every layer, then sums them frame by frame. The stream keeps its own place
// in the loop, so `position` is not used on this path.
void MixStream(SdlAudioBackend::InstanceMix& mix, Sint16* out, std::size_t frames, const float* targets) {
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
            // The gain moves by at most one step per frame and lands exactly on the target once it
            // is within a step, so it cannot oscillate around it. With a step of 1/1323, going
            // from 0 to 1 takes 1323 frames, which is 30 ms at 44100 Hz.
            if (gain != targets[l]) {
                const float delta = targets[l] - gain;
                gain = std::fabs(delta) <= mix.step ? targets[l] : gain + (delta > 0 ? mix.step : -mix.step);
            }
            // Skipping a silent layer costs it nothing in timing: Render has already advanced all
            // layers together, so it comes back in step when its gain rises.
            if (gain == 0.0f) continue;
            left += static_cast<float>(Quantise(pointers[l][f * 2])) * gain;
            right += static_cast<float>(Quantise(pointers[l][f * 2 + 1])) * gain;
        }
        out[f * 2] = static_cast<Sint16>(std::clamp(left, -32768.0f, 32767.0f));
        out[f * 2 + 1] = static_cast<Sint16>(std::clamp(right, -32768.0f, 32767.0f));
    }
}

// An instance's block: its layers at their gains, ramping towards the targets.
void MixInstance(SdlAudioBackend::InstanceMix& mix, Sint16* out, std::size_t frames) {
    const std::size_t layers = mix.stream ? mix.block.size() : mix.layers.size();
    float targets[16];
    // Targets are read once per block, so a change made while this block is mixed takes effect in
    // the next one.
    for (std::size_t l = 0; l < layers && l < 16; ++l) targets[l] = mix.targets[l].load(std::memory_order_relaxed);
    if (mix.stream) {
        MixStream(mix, out, frames, targets);
        return;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        float left = 0.0f, right = 0.0f;
        // A loop that does not repeat stops here at its end. The voice then gives silence and
        // keeps its slot until StopInstance or Clear, and its gains stop ramping too.
        if (mix.position < mix.frames) {
            for (std::size_t l = 0; l < layers && l < 16; ++l) {
                float& gain = mix.current[l];
                if (gain != targets[l]) {
                    const float delta = targets[l] - gain;
                    gain = std::fabs(delta) <= mix.step ? targets[l] : gain + (delta > 0 ? mix.step : -mix.step);
                }
                const SdlAudioBackend::Pcm& pcm = *mix.layers[l];
                // The ramp above has to run before this test, or a layer at gain 0 could never
                // fade in. A layer shorter than the longest one is silent from its end until the
                // shared position wraps.
                if (gain == 0.0f || mix.position >= pcm.Frames()) continue;
                left += static_cast<float>(pcm.At(mix.position, 0)) * gain;
                right += static_cast<float>(pcm.At(mix.position, 1)) * gain;
            }
            // All layers wrap together at the longest layer's length. With layers of 1000 and 800
            // frames, the second is silent for frames 800 to 999, then both restart at 0.
            if (++mix.position == mix.frames && mix.loop) mix.position = 0;
        }
        out[f * 2] = static_cast<Sint16>(std::clamp(left, -32768.0f, 32767.0f));
        out[f * 2 + 1] = static_cast<Sint16>(std::clamp(right, -32768.0f, 32767.0f));
    }
}

// A one-shot's block: its layers at their gains, then silence once it is through.
void MixOneShot(SdlAudioBackend::OneShotMix& play, Sint16* out, std::size_t frames) {
    // The position keeps counting through the silence after the end, so it can pass `frames`. A
    // sound of 1500 frames in blocks of 1024 stands at 2048 after its second block, which is why
    // Mix tests with >= before removing it.
    for (std::size_t f = 0; f < frames; ++f, ++play.position) {
        float left = 0.0f, right = 0.0f;
        if (play.position < play.frames) {
            for (std::size_t l = 0; l < play.layers.size(); ++l) {
                const SdlAudioBackend::Pcm& pcm = *play.layers[l];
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

// Told by SDL's event queue when an output device goes away; we only ever open one.
int WatchDeviceRemoval(void* data, SDL_Event* event) {
    // Only sets a flag for DeviceLost to report. It is atomic because SDL may run an event watch
    // on whichever thread posts the event. Capture devices are ignored.
    if (event->type == SDL_AUDIODEVICEREMOVED && !event->adevice.iscapture)
        static_cast<std::atomic<bool>*>(data)->store(true);
    // SDL ignores the result of an event watch, so this filters nothing out.
    return 1;
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    // No changes allowed: SDL converts to the device, and our samples are always S16 stereo.
    SDL_AudioSpec want{};
    want.freq = OutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    // The callback gets the raw object pointer, so the backend must stay at this address until the
    // device is closed.
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    backend->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (backend->device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Two samples per frame. Both buffers are sized while the device is still paused, so the
    // callback does not see them change, and a normal block needs no allocation on the audio
    // thread.
    backend->voiceBlock.resize(static_cast<std::size_t>(have.samples > 0 ? have.samples : 1024) * 2);
    backend->playingOneShots.reserve(OneShotVoices);
    SDL_AddEventWatch(WatchDeviceRemoval, &backend->lost);
    // SDL opens devices paused; callbacks begin from here, so everything Mix reads has to be ready
    // above this line.
    SDL_PauseAudioDevice(backend->device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // The watch holds the address of `lost`, so it goes before the object does.
    SDL_DelEventWatch(WatchDeviceRemoval, &lost);
    SDL_CloseAudioDevice(device); // the audio thread has stopped once this returns
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL gives the length in bytes, and a stereo S16 frame takes four: 4096 bytes are 1024 frames.
void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int length) {
    static_cast<SdlAudioBackend*>(self)->Mix(reinterpret_cast<Sint16*>(stream),
                                             static_cast<std::size_t>(length) / (2 * sizeof(Sint16)));
}

void SdlAudioBackend::Mix(std::int16_t* out, std::size_t frames) {
    std::fill(out, out + frames * 2, std::int16_t{0});
    // The buffer has already been filled with silence, and no voice is advanced, so all resume at
    // the same sample.
    if (paused) return; // every voice holds where it is
    if (voiceBlock.size() < frames * 2) voiceBlock.resize(frames * 2); // a larger block than the device's
    std::int16_t* block = voiceBlock.data();
    // Clipping happens after each voice, not once at the end, so order can matter: 30000 + 10000
    // is held at 32767, and adding -5000 then gives 27767, not 35000 clipped.
    auto addIn = [&] {
        for (std::size_t i = 0; i < frames * 2; ++i)
            out[i] = static_cast<std::int16_t>(std::clamp(static_cast<int>(out[i]) + static_cast<int>(block[i]), -32768, 32767));
    };
    for (InstanceMix* mix : playingInstances) {
        if (!mix) continue;
        MixInstance(*mix, block, frames);
        addIn();
    }
    for (std::size_t v = 0; v < playingOneShots.size();) {
        OneShotMix& play = *playingOneShots[v];
        MixOneShot(play, block, frames);
        addIn();
        // Erasing moves the next voice into slot `v`, so the index advances only when nothing was
        // removed.
        if (play.position >= play.frames) {
            playingOneShots.erase(playingOneShots.begin() + static_cast<std::ptrdiff_t>(v));
        } else {
            ++v;
        }
    }
}

// Produces the form the mixing loops read: output rate, 16 bits, one or two channels. Empty input
// gives a Pcm of zero frames, which PlayOneShot later refuses to start.
std::shared_ptr<const SdlAudioBackend::Pcm> SdlAudioBackend::Convert(const std::vector<float>& stereo, int sampleRate) const {
    auto pcm = std::make_shared<Pcm>();
    if (stereo.empty()) return pcm;
    std::vector<float> resampled;
    const std::vector<float>* source = &stereo;
    if (sampleRate != OutputRate) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 2, sampleRate, AUDIO_F32SYS, 2, OutputRate) > 0) {
            // SDL converts in place, so the buffer must hold the input at its largest intermediate
            // size, `len_mult` times the original, not just the final result.
            resampled.resize(stereo.size() * static_cast<std::size_t>(std::max(1, cvt.len_mult)) + 16);
            std::memcpy(resampled.data(), stereo.data(), stereo.size() * sizeof(float));
            cvt.buf = reinterpret_cast<Uint8*>(resampled.data());
            cvt.len = static_cast<int>(stereo.size() * sizeof(float));
            if (SDL_ConvertAudio(&cvt) == 0) {
                // `len_cvt` is the converted size in bytes; cutting to it drops the unused tail of
                // the work buffer.
                resampled.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
                source = &resampled;
            }
        }
    }
    std::vector<std::int16_t>& out = pcm->samples;
    out.resize(source->size());
    for (std::size_t i = 0; i < source->size(); ++i) out[i] = Quantise((*source)[i]);
    bool same = true;
    // Compared after rounding to 16 bits, so sides that differ only below that precision still
    // count as alike. The loop ends at the first difference.
    for (std::size_t f = 0; f + 1 < out.size() && same; f += 2) same = out[f] == out[f + 1];
    if (same) {
        // Both sides alike: keep one.
        for (std::size_t f = 0; f < out.size() / 2; ++f) out[f] = out[f * 2];
        // The copy above runs forwards in place, reading at or ahead of where it writes: {5, 5, 9,
        // 9} becomes {5, 9, 9, 9} and is cut here to {5, 9}.
        out.resize(out.size() / 2);
        out.shrink_to_fit();
        pcm->channels = 1;
    }
    return pcm;
}

void SdlAudioBackend::Clear() {
    // The voice slots hold raw pointers into the instances, so each must be halted before the
    // vector is cleared. Handles given out earlier are void afterwards, as numbering starts again
    // at 0.
    for (Instance& instance : instances) Halt(instance);
    instances.clear();
    SDL_LockAudioDevice(device);
    playingOneShots.clear();
    SDL_UnlockAudioDevice(device);
    events.clear();
}

// Replaces whatever the event held. Voices already playing share ownership of their old samples or
// have their own stream copy, so they carry on unchanged. Ids are used as indices, and any gap
// below a new id stays marked as not loaded.
void SdlAudioBackend::Load(int event, const EventDesc& /*description*/, std::shared_ptr<const RenderedSound> sound) {
    if (event < 0 || !sound) return;
    if (events.size() <= static_cast<std::size_t>(event)) events.resize(static_cast<std::size_t>(event) + 1);
    LoadedEvent& loaded = events[static_cast<std::size_t>(event)];
    loaded.loop = sound->loop;
    loaded.layers.clear();
    loaded.streamOnce.reset();
    loaded.stream = sound->stream;
    loaded.defaultGains.clear();
    for (const RenderedLayer& layer : sound->layers) {
        // A lone layer plays at full gain whatever its own curve says; with several, each takes
        // its gain for an empty parameter set, never below 0.
        loaded.defaultGains.push_back(sound->layers.size() == 1 ? 1.0f : std::max(layer.GainAt({}), 0.0f));
        if (!sound->stream) loaded.layers.push_back(Convert(layer.samples, sound->sampleRate));
    }
    loaded.loaded = true;
}

bool SdlAudioBackend::IsLoaded(int event) const {
    return event >= 0 && static_cast<std::size_t>(event) < events.size() && events[static_cast<std::size_t>(event)].loaded;
}

void SdlAudioBackend::PlayOneShot(int event) {
    if (!IsLoaded(event)) return;
    LoadedEvent& loaded = events[static_cast<std::size_t>(event)];
    // The mixed pass is kept in `streamOnce`, so only the first request after a Load pays for
    // rendering it.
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
            // The last chunk is cut to what remains: a loop of 10000 frames renders as 4096, 4096
            // and 1808.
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
    // The voice is built before the lock is taken, so the audio thread waits only for a push into
    // space reserved in Open.
    SDL_LockAudioDevice(device);
    // Every voice busy: the sound is dropped.
    if (playingOneShots.size() < static_cast<std::size_t>(OneShotVoices)) playingOneShots.push_back(std::move(play));
    SDL_UnlockAudioDevice(device);
}

// Returns a handle, which is an index into `instances` and not the voice slot. Stopped entries
// stay in place so other handles keep their meaning: start, stop, start gives handles 0 and 1,
// both on voice 0. Returns -1 when the event is not loaded or every slot is taken.
int SdlAudioBackend::StartInstance(int event) {
    if (!IsLoaded(event)) return -1;
    const LoadedEvent& loaded = events[static_cast<std::size_t>(event)];
    int voice = -1;
    for (int v = 0; v < InstanceVoices && voice < 0; ++v)
        if (!playingInstances[v]) voice = v;
    if (voice < 0) return -1;
    Instance instance;
    instance.voice = voice;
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
    // Atomics cannot be copied or moved, so the vector is built at its final size. Targets and
    // current gains start at 0: the instance is silent until SetLayerGains, then fades in.
    mix.targets = std::vector<std::atomic<float>>(layerCount);
    mix.current.assign(layerCount, 0.0f);
    for (const auto& layer : mix.layers) mix.frames = std::max(mix.frames, layer->Frames());
    mix.loop = loaded.loop;
    mix.step = 1.0f / (RampSeconds * OutputRate);
    SDL_LockAudioDevice(device);
    // From here the audio thread may read the mix, so it is filled in first. Moving the Instance
    // into the vector below moves only the owning pointer; the mix itself keeps its address.
    playingInstances[voice] = instance.mix.get();
    SDL_UnlockAudioDevice(device);
    instances.push_back(std::move(instance));
    return static_cast<int>(instances.size()) - 1;
}

// Needs no device lock, since it only stores atomics that MixInstance picks up at its next block.
// Layers beyond the end of a shorter span keep their previous targets, and a stopped handle is
// ignored.
void SdlAudioBackend::SetLayerGains(int handle, std::span<const float> layerGains) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= instances.size()) return;
    Instance& instance = instances[static_cast<std::size_t>(handle)];
    if (!instance.mix) return;
    for (std::size_t l = 0; l < instance.mix->targets.size() && l < layerGains.size(); ++l)
        instance.mix->targets[l].store(layerGains[l], std::memory_order_relaxed);
}

void SdlAudioBackend::Halt(Instance& instance) {
    if (instance.voice < 0) return;
    // Under the device's lock: once it is released, the audio thread no longer reads the mix.
    SDL_LockAudioDevice(device);
    // The slot is emptied under the lock and the mix freed only afterwards; the other order would
    // leave the audio thread a dangling pointer. The sound is cut at a block boundary without a
    // fade.
    playingInstances[instance.voice] = nullptr;
    SDL_UnlockAudioDevice(device);
    instance.voice = -1;
    instance.mix.reset();
}

void SdlAudioBackend::StopInstance(int handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= instances.size()) return;
    Halt(instances[static_cast<std::size_t>(handle)]);
}

// Voices started while paused still take their slots and begin from their first frame on resume.
void SdlAudioBackend::SetPaused(bool isPaused) {
    SDL_LockAudioDevice(device);
    paused = isPaused;
    SDL_UnlockAudioDevice(device);
}

} // namespace engine
