/*
 * Runs one scene frame by frame: Step calls Simulate for the game logic, then presents, removes
 * destroyed objects, flushes the store and applies a queued reload. StepAhead runs Simulate early
 * and sets a flag that makes the next Step go straight to presenting. Both hand Simulate a
 * StepTimer, which charges elapsed time to the parts of one shared profile. The numbers at the
 * ends of lines refer to the frame order in Engine.h.
 */
#include "engine/runtime/Engine.h"

#include <cassert>
#include <chrono>
#include <stdexcept>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonParse.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/WebClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AdvertService.h"
#include "engine/platform/AppUpdateService.h"
#include "engine/platform/ReviewService.h"
#include "engine/platform/Settings.h"
#include "engine/platform/StoreOpener.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
Engine* current = nullptr;

using ProfileClock = std::chrono::steady_clock;

} // namespace

// Adds the time since the last mark to one part of the profile; does nothing when off.
class Engine::StepTimer {
public:
    StepTimer(StepProfile& sums, bool enabled) : profile(sums), on(enabled) {
        if (on) last = ProfileClock::now();
    }
    // Each mark charges everything since the previous one, so work must be marked right after it
    // runs or its time lands in the next part.
    void Mark(StepProfile::Part part) {
        if (!on) return;
        const auto now = ProfileClock::now();
        profile.seconds[part] += std::chrono::duration<double>(now - last).count();
        last = now;
    }

private:
    StepProfile& profile;
    bool on;
    ProfileClock::time_point last{};
};

const char* StepProfile::Name(int part) {
    // Indexed by Part, so the order here must follow the enum.
    static constexpr const char* names[PartCount] = {"Start",   "Update",     "routines",  "animation",  "physics",
                                                     "LateUpdate", "UI routing", "store flush", "other"};
    return part >= 0 && part < PartCount ? names[part] : "?";
}

double StepProfile::Total() const {
    double sum = 0.0;
    for (double s : seconds) sum += s;
    return sum;
}

void Engine::SetProfiling(bool on) {
    profiling = on;
    // Sums are cleared when switching off as well, so read Profile() first.
    profile = {};
}

Engine::Engine(Options engineOptions, KeyValueStore& keyValueStore, const Settings& engineSettings)
    : options(engineOptions),
      store(keyValueStore),
      settings(engineSettings),
      physics(std::make_unique<PhysicsWorld>()),
      animation(std::make_unique<AnimationSystem>()),
      render(std::make_unique<RenderSystem>()),
      ui(std::make_unique<UiSystem>()),
      audio(std::make_unique<AudioEngine>()),
      analytics(std::make_unique<AnalyticsService>(options.serviceFolder)),
      updates(std::make_unique<AppUpdateService>(options.serviceFolder)),
      net(std::make_unique<WebClient>()),
      adverts(std::make_unique<AdvertService>(AdvertService::ConfigFrom(engineSettings, engineOptions.headless, engineOptions.seed))),
      review(std::make_unique<ReviewService>(ReviewService::AnswerFrom(engineSettings), engineOptions.headless)),
      storeLinks(std::make_unique<StoreOpener>(!engineOptions.headless)) {
    // "updateService" (JSON) stands in for the update service's file, e.g. from --set.
    if (const std::string text = settings.GetString("updateService"); !text.empty()) {
        std::string problem;
        std::optional<nlohmann::json> description = ParseJson(text, problem);
        if (description && description->is_object()) updates->SetDescription(std::move(*description));
        else Log::Error("[Engine] the updateService setting is not a JSON object; ignored");
    }
    // A throw here skips ~Engine, so current still points at the engine that was already running.
    if (current) throw std::logic_error("only one Engine may exist at a time");
    current = this;
    scene.SetEngine(this);
    ui->SetHoverWhileResting(!options.headless); // nothing shows a hover tint headless
    Time::Reset();
    Input::Reset();
    Random::InitState(options.seed);
    // When an advert's screen goes away the game has the focus back, callbacks or not.
    adverts->onAdvertScreenGone = [this] { SetFocused(true); };
    adverts->UseStore(&store);
    // Every store link the game opens goes into the analytics log.
    storeLinks->onRecorded = [this](const std::string& url) { analytics->Link(url); };
}

Engine::~Engine() {
    // Cleared while current is still set and the subsystems are alive, so components being torn
    // down can still reach the engine.
    scene.Clear();
    current = nullptr;
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::LoadScene(std::function<void(Scene&)> sceneBuilder) {
    // The parameter is taken by value because Reload passes builder itself: the copy exists before
    // the member is overwritten.
    builder = std::move(sceneBuilder);
    scene.Clear();
    ++loadCount;
    scene.Build(builder);
    if (store.HasPendingChanges()) store.Flush();
}

void Engine::Reload() {
    // Reset before building, so a request made during the rebuild survives and is applied by the
    // next Step.
    reloadRequested = false;
    Log::Info("[Engine] reloading the scene");
    // The time scale belongs to the scene that set it.
    Time::SetTimeScale(1.0f);
    LoadScene(builder);
}

void Engine::Step(float unscaledDelta, double realtimeNow) {
    StepTimer timer(profile, profiling);
    // After StepAhead the logic of this frame has already run; a Step(0.016f) then adds nothing to
    // the clock.
    if (steppedAhead)
        steppedAhead = false;
    else
        Simulate(unscaledDelta, realtimeNow, timer);
    if (!options.headless) render->Present(); // 9
    audio->Update();
    scene.RemoveDestroyed(); // 10
    timer.Mark(StepProfile::Other);
    if (store.HasPendingChanges()) store.Flush(); // 11
    timer.Mark(StepProfile::StoreFlush);
    // With no builder yet, the request stays pending until a scene has been loaded.
    if (reloadRequested && builder) Reload(); // 12
    timer.Mark(StepProfile::Other);
    // Counted here and not in StepAhead, so a frame split across the two calls counts once.
    if (profiling) ++profile.frames;
}

void Engine::StepAhead(float unscaledDelta, double realtimeNow, int width, int height) {
    if (steppedAhead) return;
    // This timer ends with the call, so the wait until the next Step is charged to no part.
    StepTimer timer(profile, profiling);
    Simulate(unscaledDelta, realtimeNow, timer);
    if (!options.headless) render->PrepareAhead(width, height);
    timer.Mark(StepProfile::Other);
    steppedAhead = true;
}

void Engine::Simulate(float unscaledDelta, double realtimeNow, StepTimer& timer) {
    simulatedClock += unscaledDelta;
    // The simulated clock grows even when a real time is given. With the default -1, three steps
    // of 0.02 pass about 0.02, 0.04 and 0.06.
    Time::Advance(unscaledDelta, realtimeNow < 0.0 ? simulatedClock : realtimeNow); // 1
    Input::BeginFrame();                                                          // 2
    for (bool focused : Input::FocusChanges()) scene.SendApplicationFocus(focused);
    timer.Mark(StepProfile::Other);
    ui->RouteInput();
    timer.Mark(StepProfile::UiRouting);
    scene.RunStarts(); // 3
    timer.Mark(StepProfile::Start);
    scene.RunUpdates(); // 4
    timer.Mark(StepProfile::Update);
    net->Poll();                 // 4, answers for the routines of step 5
    scene.GetScheduler().Tick(); // 5
    adverts->Tick(&scene);
    review->Tick(&scene);
    storeLinks->Tick(&scene);
    timer.Mark(StepProfile::Routines);
    // Asks about the physics step before it happens, so it must get the same delta as the Step
    // call below.
    animation->Step(Time::DeltaTime(), physics->WillStep(Time::DeltaTime())); // 6
    timer.Mark(StepProfile::Animation);
    physics->Step(Time::DeltaTime()); // 7
    timer.Mark(StepProfile::Physics);
    scene.RunLateUpdates(); // 8
    timer.Mark(StepProfile::LateUpdate);
}

void Engine::SetPaused(bool paused) {
    // The scene hears first, so anything components write to the store on pausing is included in
    // the flush below.
    scene.SendApplicationPause(paused);
    audio->SetPausedByApplication(paused);
    if (paused && store.HasPendingChanges()) store.Flush();
}

// Sent at once, unlike the focus changes Simulate takes from Input; the adverts callback set in
// the constructor comes through here.
void Engine::SetFocused(bool focused) { scene.SendApplicationFocus(focused); }

} // namespace engine
