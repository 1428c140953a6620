// Throughput of the auto-play bot headless (simulated frames per second over whole endless
// runs), the cost of one frame with 20 enemies on screen, and the cost of a belt exam's frame
// (the bot plays exam after exam: speeches typing, the fight, the finishing move, the belt),
// which should stay at or below the twenty-enemy frame.
#include <benchmark/benchmark.h>

#include "engine/core/SceneObject.h"
#include "game/core/AutoPlay.h"
#include "game/core/CharacterManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "game/scoring/RunTally.h"
#include "game/core/SceneManager.h"
#include "game/scene/GameScene.h"
#include "game/story/StoryManager.h"
#include "testing/Harness.h"

namespace {

using Korvan::NpcManager;

void BM_BotPlay(benchmark::State& state) {
    Korvan::SetAutoPlay(true);
    Korvan::RunTally::Clear();
    rrtest::Harness h(static_cast<std::uint32_t>(state.range(0)));
    h.SetReturningPlayer();
    h.Boot();
    h.Advance(5.0f);
    constexpr int FramesPerIteration = 600;
    long long frames = 0;
    for (auto _ : state) {
        h.Step(FramesPerIteration);
        frames += FramesPerIteration;
    }
    state.counters["sim_fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["runs"] = static_cast<double>(Korvan::RunTally::runs);
    state.counters["kills"] = static_cast<double>(Korvan::RunTally::kills);
    Korvan::SetAutoPlay(false);
}
BENCHMARK(BM_BotPlay)->Arg(1)->Arg(12345)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Twenty enemies standing in reach on both sides, running on the spot, the fighter idle.
void BM_FrameWithTwentyEnemies(benchmark::State& state) {
    Korvan::SetAutoPlay(false);
    rrtest::Harness h;
    h.SetReturningPlayer();
    h.Boot();
    h.Advance(1.0f);
    Korvan::SceneManager::instance->StartGame();
    h.Advance(1.0f);
    NpcManager& npcs = *NpcManager::instance;
    npcs.KillAll({0, 10}, {0, 0}, nullptr);
    npcs.paused = true; // no more spawns
    h.Advance(2.0f);    // the dead fly off
    const float playerX = Korvan::CharacterManager::instance->Object().Position().x;
    for (int side : {-1, 1})
        for (int i = 0; i < 10; ++i) {
            Korvan::Npc* npc = npcs.SpawnEnemy(side, 3.0f, 0.0f, i % 3 == 0 ? 2 : 0);
            if (!npc) continue;
            npc->gap = 0.6f;
            npc->Object().SetPosition({playerX + static_cast<float>(side) * (1.6f + 0.65f * static_cast<float>(i)),
                                       Korvan::CharacterManager::StandingY,
                                       Korvan::CharacterManager::StandingZ});
        }
    h.Step(10);
    for (auto _ : state) h.Step();
    state.counters["enemies"] = npcs.AliveCount();
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameWithTwentyEnemies)->Unit(benchmark::kMicrosecond);

void BM_StoryFrame(benchmark::State& state) {
    Korvan::SetAutoPlay(true);
    rrtest::Harness h;
    h.SetPlayerRecord(R"({"firstStart":false,"tutorialIndex":5,"ambientTime":0.7,"storyLevel":6})");
    h.Boot();
    h.Advance(1.0f);
    Korvan::SceneManager& scene = *Korvan::SceneManager::instance;
    const auto startExam = [&] {
        scene.isBeltExamReady = true;
        scene.StartGame();
    };
    startExam();
    long long exams = 0;
    for (auto _ : state) {
        h.Step();
        if (!scene.gameStarted && scene.currentState == Korvan::SceneManager::State::gameOver) {
            state.PauseTiming();
            h.Advance(1.2f); // the game-over screen settles
            ++exams;
            startExam();
            state.ResumeTiming();
        }
    }
    state.counters["exams"] = static_cast<double>(exams);
    state.counters["level"] = Korvan::StoryManager::instance->level;
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Korvan::SetAutoPlay(false);
}
BENCHMARK(BM_StoryFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
