#pragma once
// The game's harness: the engine harness booting the game scene, with the saved-player set-ups
// and the quiet run that the game's tests share.
//
//   rrtest::Harness h;                        // store and settings exist, no engine yet
//   h.Store().SetString("resetString", "x");  // pre-fill before booting
//   h.SetReturningPlayer(R"("coins":150)");   // a player past the tutorial, with 150 coins
//   h.Boot();                                 // the game scene (or h.Boot(myBuilder))
//   h.Advance(1.0f);
//   ASSERT_TRUE(h.StartQuietRun());           // an endless run, no enemies, spawner held back
//   h.TapRight();  h.Advance(1.5f);
//   auto* save = Korvan::SaveLoadManager::instance;
#include <cstdint>
#include <string>

#include "testing/EngineHarness.h"

namespace rrtest {

class Harness : public EngineHarness {
public:
    // The game's setting defaults are in place, as the launcher puts them.
    explicit Harness(std::uint32_t randomSeed = 1);

    using EngineHarness::Boot;
    // The game's scene.
    void Boot();

    // Before Boot: the saved player record as this JSON (with the store's version marker), for
    // example a player past the tutorial: R"({"firstStart":false,"tutorialIndex":5})". The
    // record counts as saved by this client version (no leaderboard migration at boot).
    void SetPlayerRecord(const std::string& json);
    // Before Boot: a player who has played before and passed the tutorial; extraFields are more
    // JSON fields of the record, such as R"("coins":150)".
    void SetReturningPlayer(const std::string& extraFields = "");
    // Before Boot: the settings record with this interface language ("german", "japanese", ...).
    void SetLanguage(const std::string& language);

    // On the start screen after boot: starts an endless run with input on, holds the spawner
    // back and clears the demo's enemies, so a test places every enemy itself. False when the
    // run's input did not start or the bodies did not return to the pool within 5 s.
    bool StartQuietRun();
    // Kills every listed enemy and waits until their bodies are back in the pool (at most 5 s).
    bool ClearEnemies();

protected:
    void BeforeScene(engine::Engine& engine) override;
};

} // namespace rrtest
