/*
 * Starts a run with the spawner paused, places one enemy on each side of the fighter, lets half a
 * second pass and writes the rendered frame to a PNG, without asserting anything.
 */
#include "FightFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Camera.h"
TEST(Scratch, Shots) {
    rrtest::Harness h(5);
    h.SetReturningPlayer();
    h.Boot();
    h.Advance(1.0f);
    Korvan::SceneManager::instance->StartGame();
    Korvan::NpcManager::instance->paused = true;
    h.Advance(2.0f);
    auto& n = *Korvan::NpcManager::instance;
    float px = Korvan::CharacterManager::instance->Object().Position().x;
    auto* a = n.SpawnEnemy(1, 3, 0, 2); a->Object().SetPosition({px + 2.2f, 1.268555f, -1.22f});
    auto* b = n.SpawnEnemy(-1, 3, 0, 3); b->Object().SetPosition({px - 2.6f, 1.268555f, -1.22f});
    h.Advance(0.5f);
    h.GetEngine().Render().RenderToPng("/tmp/hats.png", 1280, 720);
}
