#pragma once
// Event-based audio: named events from a sound bank, played as one-shots or as long-lived
// instances with named parameters, and a pause that holds every event.
//
//   audio.LoadBank("Sounds/SoundBank");           // once; a broken bank logs and stays silent
//   audio.PlayOneShot("Fight/FistHit");
//   EventInstance music = audio.CreateInstance("Music/Background");
//   music.Start();  music.SetParameter("Music", 0.5f);
//
// The engine starts on the silent backend (headless runs and tests never touch a device);
// OpenDevice moves to the SDL audio backend, and a device that fails or goes away puts the
// silent backend back with one log line. Events keep playing across such swaps.
//
// Samples are rendered only for a backend that plays them, on two worker threads (the loop
// first): a loop's instance starts as soon as it is ready, a one-shot waits for its own render.
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"

namespace engine {

class AudioEngine;
class SilentAudioBackend;

// A handle to one instance of an event. Copyable; every copy names the same instance. It stays
// safe after its engine is gone (IsValid is then false and every call does nothing), so a
// handle kept in a static across engines cannot dangle.
class EventInstance {
public:
    EventInstance() = default;

    bool IsValid() const;
    void Start();
    void Stop();
    bool IsPlaying() const;
    // Parameters run from 0 to 1; other values are clamped. False for an unknown name.
    bool SetParameter(std::string_view name, float value);
    // The value last set (0 before any), or 0 for an unknown name.
    float GetParameter(std::string_view name) const;
    // The event's name.
    std::string EventName() const;

private:
    friend class AudioEngine;
    AudioEngine* Engine() const;
    std::weak_ptr<const int> life;
    AudioEngine* engine = nullptr;
    int index = -1;
};

class AudioEngine {
public:
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Reads the bank from a resource path (through Resources). Loading the path already loaded
    // does nothing, so a scene reload keeps the bank and its live instances. A missing or broken
    // bank logs one error naming the file and the entry; the engine then has no events.
    bool LoadBank(std::string_view resourcePath);
    bool LoadBankText(std::string_view jsonText, std::string_view sourceName);
    bool HasBank() const { return bank != nullptr; }
    const SoundBank* Bank() const { return bank.get(); }

    // The event's number, or -1.
    int FindEvent(std::string_view eventName) const;
    bool HasEvent(std::string_view eventName) const { return FindEvent(eventName) >= 0; }
    // Plays the event once. Unknown events and one-shots asked for while paused are dropped.
    void PlayOneShot(std::string_view eventName);
    void PlayOneShot(int event);
    // A stopped instance of the event (invalid for an unknown event).
    EventInstance CreateInstance(std::string_view eventName);

    // The game's pause of every event (around adverts). The application pause (minimised
    // window) is kept apart; sound plays only when neither holds.
    void SetPaused(bool paused);
    bool Paused() const { return pausedByGame; }
    // The same, by the name the advert code uses.
    void PauseAll(bool paused) { SetPaused(paused); }
    bool AllPaused() const { return pausedByGame; }
    void SetPausedByApplication(bool paused);
    bool PausedByApplication() const { return pausedByApplication; }

    // Opens the sound device through SDL. On failure logs one line and stays silent.
    bool OpenDevice();
    // Uses this backend from now on (instances that play carry on in it).
    void UseBackend(std::unique_ptr<AudioBackend> next);
    AudioBackend& Backend() { return *backend; }
    // The silent backend's record when that is the backend in use, else null.
    SilentAudioBackend* Recorder();

    // Frame step 9: parameter changes reach the backend, finished renders are loaded, and a
    // lost device is replaced by the silent backend.
    void Update();
    // Waits for the worker's renders (tools and benchmarks that need everything loaded).
    void FinishLoading();

    // The rendered samples of an event, rendering them now if needed (tools, tests).
    std::shared_ptr<const RenderedSound> Render(int event);

private:
    friend class EventInstance;
    struct Instance {
        int event = -1;
        std::vector<float> parameters;
        bool playing = false;
        bool dirty = true;
        int handle = -1; // in the backend, -1 while not started there
    };
    // One event's render, run by whichever worker takes it first, or by the game's thread when
    // a one-shot is asked for before any worker has.
    struct RenderJob {
        std::packaged_task<RenderedSound()> task;
        std::atomic<bool> taken{false};
        void RunUnlessTaken() {
            if (!taken.exchange(true)) task();
        }
    };
    struct PendingRender {
        int event = -1;
        std::shared_ptr<RenderJob> job;
        std::future<RenderedSound> result;
    };

    void LoadIntoBackend();
    void StartInBackend(Instance& instance);
    void PushGains(Instance& instance);
    void ApplyPause();
    void CollectRenders(bool wait);
    // Hands a finished render to the backend (which keeps its own copy of the samples).
    void LoadRendered(int event, RenderedSound sound);
    // A one-shot event still rendering: waits for it and loads it (loops start when ready instead).
    void AwaitOneShotRender(int event);
    Instance* Find(int index);

    std::shared_ptr<const int> life = std::make_shared<const int>(0);
    std::unique_ptr<AudioBackend> backend;
    std::shared_ptr<const SoundBank> bank;
    std::string bankPath;
    std::vector<std::shared_ptr<const RenderedSound>> rendered; // by event, when rendered
    std::vector<PendingRender> pending;
    std::vector<std::future<void>> workers;
    std::vector<Instance> instances;
    std::vector<float> gainScratch;
    bool pausedByGame = false;
    bool pausedByApplication = false;
};

} // namespace engine
