/*
 * Keeps the event instances of one sound bank in step with a backend that can be swapped while
 * they play. Loading a bank or changing backend goes through LoadIntoBackend, which hands over
 * each event at once or queues its render on worker threads. CollectRenders and AwaitOneShotRender
 * bring finished renders back on the calling thread, and StartInBackend then starts whatever was
 * waiting. An instance's playing flag is what the caller wants, while its handle says whether the
 * current backend has it yet. Update has to run each frame, since parameter changes, finished
 * loops and a lost device are only dealt with there.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <functional>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

// EventInstance ----------------------------------------------------------------------------

AudioEngine* EventInstance::Engine() const { return life.expired() ? nullptr : engine; }

// A default handle, one whose engine is gone and one from an earlier bank all fail the same test:
// the engine owns the life token and replaces it on every bank load, so the weak pointer expires
// in each case.
bool EventInstance::IsValid() const { return Engine() != nullptr && index >= 0; }

// Marks the instance as playing even when its samples are not ready, and CollectRenders starts it
// once they are. A second call while it plays changes nothing and does not restart the sound.
void EventInstance::Start() {
    AudioEngine* audio = Engine();
    if (!audio) return;
    AudioEngine::Instance* instance = audio->Find(index);
    if (!instance || instance->playing) return;
    instance->playing = true;
    instance->dirty = true;
    audio->StartInBackend(*instance);
}

void EventInstance::Stop() {
    AudioEngine* audio = Engine();
    if (!audio) return;
    AudioEngine::Instance* instance = audio->Find(index);
    if (!instance || !instance->playing) return;
    instance->playing = false;
    // The handle is still -1 while the instance waits for its render. Clearing the playing flag is
    // then enough, because CollectRenders skips stopped instances.
    if (instance->handle >= 0) audio->backend->StopInstance(instance->handle);
    instance->handle = -1;
}

bool EventInstance::IsPlaying() const {
    AudioEngine* audio = Engine();
    const AudioEngine::Instance* instance = audio ? audio->Find(index) : nullptr;
    return instance && instance->playing;
}

// Only stores the value. The gains go out on the next Update, so several changes in one frame cost
// one push. A value of 1.5 is kept as 1, and setting 1 again leaves the instance clean.
bool EventInstance::SetParameter(std::string_view name, float value) {
    AudioEngine* audio = Engine();
    AudioEngine::Instance* instance = audio ? audio->Find(index) : nullptr;
    if (!instance) return false;
    const int parameter = audio->bank->events[static_cast<std::size_t>(instance->event)].FindParameter(name);
    if (parameter < 0) return false;
    value = std::clamp(value, 0.0f, 1.0f);
    float& slot = instance->parameters[static_cast<std::size_t>(parameter)];
    if (slot != value) {
        slot = value;
        instance->dirty = true;
    }
    return true;
}

float EventInstance::GetParameter(std::string_view name) const {
    AudioEngine* audio = Engine();
    const AudioEngine::Instance* instance = audio ? audio->Find(index) : nullptr;
    if (!instance) return 0.0f;
    const int parameter = audio->bank->events[static_cast<std::size_t>(instance->event)].FindParameter(name);
    return parameter < 0 ? 0.0f : instance->parameters[static_cast<std::size_t>(parameter)];
}

std::string EventInstance::EventName() const {
    AudioEngine* audio = Engine();
    const AudioEngine::Instance* instance = audio ? audio->Find(index) : nullptr;
    return instance ? audio->bank->events[static_cast<std::size_t>(instance->event)].name : std::string();
}

// AudioEngine ------------------------------------------------------------------------------

AudioEngine::AudioEngine() : backend(std::make_unique<SilentAudioBackend>()) {}

AudioEngine::~AudioEngine() {
    // Renders no worker has begun are dropped; the ones under way finish (a worker holds the
    // bank by shared pointer), and nothing outlives us.
    for (PendingRender& render : pending) render.job->taken.exchange(true);
    // Every job still in the list is flagged by now, so a worker finishes at most the render it is
    // in and skips the rest of its batch.
    for (std::future<void>& worker : workers) worker.wait();
}

bool AudioEngine::LoadBank(std::string_view resourcePath) {
    if (bankPath == resourcePath) return bank != nullptr;
    // Stored before the file is read, so asking for the same path again neither reads nor logs a
    // second time.
    bankPath = std::string(resourcePath);
    const auto file = Resources::Locate(resourcePath);
    const auto text = Resources::LoadText(resourcePath);
    if (!file || !text) {
        Log::Error("[Audio] the sound bank \"" + bankPath + "\" was not found; the game runs silent");
        return false;
    }
    return LoadBankText(*text, file->string());
}

bool AudioEngine::LoadBankText(std::string_view jsonText, std::string_view sourceName) {
    // Outstanding renders carry event numbers of the old bank, so they must be taken in before it
    // is replaced, or a late result would be loaded under another event's number.
    CollectRenders(true);
    SoundBankParse parsed = ParseSoundBank(jsonText, sourceName);
    backend->Clear();
    instances.clear();
    rendered.clear();
    life = std::make_shared<const int>(0); // handles to the old bank's instances go stale
    if (!parsed.bank) {
        bank.reset();
        Log::Error("[Audio] " + parsed.error + "; the game runs silent");
        return false;
    }
    bank = std::make_shared<const SoundBank>(std::move(*parsed.bank));
    // One empty slot per event. LoadIntoBackend indexes this by event number, so the resize has to
    // come first.
    rendered.resize(bank->events.size());
    LoadIntoBackend();
    return true;
}

int AudioEngine::FindEvent(std::string_view eventName) const { return bank ? bank->IndexOf(eventName) : -1; }

void AudioEngine::PlayOneShot(std::string_view eventName) { PlayOneShot(FindEvent(eventName)); }

// A one-shot asked for during a pause is dropped, not held back for later. Otherwise this may
// block for the length of one render when the samples are not ready yet.
void AudioEngine::PlayOneShot(int event) {
    if (event < 0 || pausedByGame || pausedByApplication) return;
    AwaitOneShotRender(event);
    backend->PlayOneShot(event);
}

// The handle stores a position in the instance list, not a pointer, so it survives the list
// growing. Slots are not reused before the next bank load, which empties the list. Every parameter
// starts at 0.
EventInstance AudioEngine::CreateInstance(std::string_view eventName) {
    const int event = FindEvent(eventName);
    EventInstance handle;
    if (event < 0) return handle;
    Instance instance;
    instance.event = event;
    instance.parameters.assign(bank->events[static_cast<std::size_t>(event)].parameters.size(), 0.0f);
    instances.push_back(std::move(instance));
    handle.life = life;
    handle.engine = this;
    handle.index = static_cast<int>(instances.size()) - 1;
    return handle;
}

// The pointer is good only until the list next grows or is cleared, so use it at once and do not
// store it.
AudioEngine::Instance* AudioEngine::Find(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= instances.size()) return nullptr;
    return &instances[static_cast<std::size_t>(index)];
}

void AudioEngine::SetPaused(bool paused) {
    pausedByGame = paused;
    ApplyPause();
}

void AudioEngine::SetPausedByApplication(bool paused) {
    pausedByApplication = paused;
    ApplyPause();
}

// Either pause is enough to hold the sound. If the game pauses for an advert and the window is
// then minimised and restored, the application flag drops but the game's flag still holds
// everything.
void AudioEngine::ApplyPause() { backend->SetPaused(pausedByGame || pausedByApplication); }

bool AudioEngine::OpenDevice() {
    std::string error;
    auto device = SdlAudioBackend::Open(error);
    if (!device) {
        Log::Warning("[Audio] no sound device (" + error + "); the game runs silent");
        return false;
    }
    Log::Info(std::string("[Audio] playing through ") + device->Name());
    UseBackend(std::move(device));
    return true;
}

// The order matters. Handles belong to the old backend and are reset first, events are loaded
// before instances start because StartInBackend gives up on an unloaded event, and the pause is
// set before anything starts. Loops whose samples are still rendering start later, from
// CollectRenders.
void AudioEngine::UseBackend(std::unique_ptr<AudioBackend> next) {
    if (!next) return;
    backend = std::move(next);
    for (Instance& instance : instances) {
        instance.handle = -1;
        instance.dirty = true;
    }
    LoadIntoBackend();
    ApplyPause();
    for (Instance& instance : instances)
        if (instance.playing) StartInBackend(instance);
}

// Valid only until the next backend swap, which destroys the object.
SilentAudioBackend* AudioEngine::Recorder() { return dynamic_cast<SilentAudioBackend*>(backend.get()); }

void AudioEngine::LoadIntoBackend() {
    if (!bank) return;
    const bool wantsSamples = backend->WantsSamples();
    // Two workers take the renders in turn, loops first, so opening the device does not hold
    // up a frame; a worker of its own for every event would hold every event's float samples
    // at once (and take every core from the first frames). A one-shot asked for before its
    // samples are ready waits for that one render, or renders it then if no worker has begun.
    std::vector<std::shared_ptr<RenderJob>> batch;
    // The job is shared: the pending entry keeps the future for the game's thread, and the batch
    // hands the same job to the workers.
    auto queue = [&](int index, std::function<RenderedSound()> render) {
        auto job = std::make_shared<RenderJob>();
        job->task = std::packaged_task<RenderedSound()>(std::move(render));
        pending.push_back({index, job, job->task.get_future()});
        batch.push_back(std::move(job));
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t e = 0; e < bank->events.size(); ++e) {
            const EventDesc& event = bank->events[e];
            // Pass 0 takes the loops and pass 1 the one-shots: a loop gives true != true in pass 0
            // and is kept, then true != false in pass 1 and is skipped.
            if (event.loop != (pass == 0)) continue;
            const int index = static_cast<int>(e);
            if (!wantsSamples) {
                backend->Load(index, event, nullptr);
            } else if (rendered[e]) {
                backend->Load(index, event, rendered[e]);
            } else if (std::none_of(pending.begin(), pending.end(), [&](const PendingRender& p) { return p.event == index; })) {
                // The task captures this shared pointer by value, so the bank lives as long as a
                // worker may read it, even if the engine has moved on to another.
                std::shared_ptr<const SoundBank> source = bank;
                if (event.loop && backend->StreamsLoops(bank->sampleRate)) {
                    // A loop renders while it plays; the worker only prepares it.
                    queue(index, [source, e] {
                        RenderedSound sound;
                        const EventDesc& desc = source->events[e];
                        sound.sampleRate = source->sampleRate;
                        sound.loop = true;
                        sound.stream = LoopStream::Open(source, static_cast<int>(e));
                        sound.frames = sound.stream ? sound.stream->LoopFrames() : 0;
                        for (const LayerDesc& layer : desc.layers) sound.layers.push_back({layer.parameter, layer.curve, {}});
                        return sound;
                    });
                } else {
                    queue(index, [source, e] { return Synthesize(*source, source->events[e]); });
                }
            }
        }
    }
    if (batch.empty()) return;
    // Both workers walk the same list, and the taken flag makes each job run once, so a long
    // render in one does not hold up the jobs behind it.
    constexpr int WorkerCount = 2;
    for (int w = 0; w < WorkerCount; ++w)
        workers.push_back(std::async(std::launch::async, [batch] {
            for (const auto& job : batch) job->RunUnlessTaken();
        }));
}

// A render that finishes after a move to a backend without samples is dropped here.
void AudioEngine::LoadRendered(int event, RenderedSound sound) {
    if (!bank || static_cast<std::size_t>(event) >= rendered.size() || !backend->WantsSamples()) return;
    // The backend keeps its own converted copy; holding the float samples too would double the
    // music's memory. They render again if a later backend needs them.
    backend->Load(event, bank->events[static_cast<std::size_t>(event)], std::make_shared<const RenderedSound>(std::move(sound)));
}

// With wait set, blocks on each render in turn; otherwise takes only those already finished.
void AudioEngine::CollectRenders(bool wait) {
    for (auto it = pending.begin(); it != pending.end();) {
        if (!wait && it->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        RenderedSound sound = it->result.get();
        const int event = it->event;
        it = pending.erase(it);
        LoadRendered(event, std::move(sound));
        if (!backend->WantsSamples()) continue;
        // A handle of 0 or more means the instance already runs in the backend and must not be
        // started twice.
        for (Instance& instance : instances)
            if (instance.event == event && instance.playing && instance.handle < 0) StartInBackend(instance);
    }
}

void AudioEngine::AwaitOneShotRender(int event) {
    if (!bank || static_cast<std::size_t>(event) >= bank->events.size() || bank->events[static_cast<std::size_t>(event)].loop)
        return;
    auto it = std::find_if(pending.begin(), pending.end(), [event](const PendingRender& p) { return p.event == event; });
    if (it == pending.end()) return;
    // If no worker has begun, the render runs here on the calling thread. If one has, this returns
    // at once and the get below waits for it.
    it->job->RunUnlessTaken();
    RenderedSound sound = it->result.get();
    pending.erase(it);
    LoadRendered(event, std::move(sound));
}

void AudioEngine::StartInBackend(Instance& instance) {
    AwaitOneShotRender(instance.event);
    if (!backend->IsLoaded(instance.event)) return; // started when its samples arrive
    instance.handle = backend->StartInstance(instance.event);
    // Gains go out straight after the start, so the instance does not play with unset layers until
    // the next Update.
    instance.dirty = true;
    PushGains(instance);
}

// Sends one gain per layer, in bank order. A layer without a parameter gets 1, and one tied to a
// parameter standing at 0.5 gets its curve's value at 0.5. An instance without a handle stays
// dirty and is tried again later.
void AudioEngine::PushGains(Instance& instance) {
    if (instance.handle < 0 || !bank) return;
    const EventDesc& event = bank->events[static_cast<std::size_t>(instance.event)];
    gainScratch.clear();
    for (const LayerDesc& layer : event.layers) {
        if (layer.parameter < 0) gainScratch.push_back(1.0f);
        else gainScratch.push_back(EvaluateCurve(layer.curve, instance.parameters[static_cast<std::size_t>(layer.parameter)], 1.0f));
    }
    backend->SetLayerGains(instance.handle, gainScratch);
    instance.dirty = false;
}

void AudioEngine::Update() {
    if (!pending.empty()) CollectRenders(false);
    if (pending.empty() && !workers.empty()) {
        workers.clear(); // every job is done: they are leaving
#if defined(__GLIBC__)
        // The renders' float samples (several MB, freed by now) sit between live blocks, where
        // malloc keeps them resident; hand those pages back.
        malloc_trim(0);
#endif
    }
    // Checked before the gains are pushed, so they reach the backend that stays in use.
    if (backend->DeviceLost()) {
        Log::Warning(std::string("[Audio] the sound device was lost (") + backend->Name() + "); the game carries on silent");
        UseBackend(std::make_unique<SilentAudioBackend>());
    }
    for (Instance& instance : instances)
        if (instance.dirty && instance.playing) PushGains(instance);
}

void AudioEngine::FinishLoading() { CollectRenders(true); }

// Unlike the worker renders, this result is kept in its slot, and LoadIntoBackend can hand it to a
// later backend without rendering again.
std::shared_ptr<const RenderedSound> AudioEngine::Render(int event) {
    if (!bank || event < 0 || static_cast<std::size_t>(event) >= bank->events.size()) return nullptr;
    CollectRenders(true);
    auto& slot = rendered[static_cast<std::size_t>(event)];
    if (!slot) slot = std::make_shared<const RenderedSound>(Synthesize(*bank, bank->events[static_cast<std::size_t>(event)]));
    return slot;
}

} // namespace engine
