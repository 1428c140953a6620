#pragma once
// Belt exams as scripted story levels. Holds the belt level (saved as storyLevel), builds the
// level's steps from the catalogue, plays them one after another until the introduction is
// over, stages the finishing move through the fighter's "Fatality" events, and records a pass
// (closing the belt gift) or a failure (the opponent's killing strike).
//
// Levels 0 to 15 are the coloured belts; above 15 the player holds the top belt and the level
// is the best top-belt result, the hits landed on the champion's copy.
#include <deque>
#include <memory>
#include <optional>

#include "engine/core/ComponentRef.h"
#include "engine/core/Singleton.h"
#include "engine/math/Vector3.h"
#include "game/story/LevelStep.h"

namespace Korvan {

class Npc;

class StoryManager : public engine::Singleton<StoryManager> {
public:
    static constexpr int LastColouredLevel = 15;
    // A saved level beyond this is taken as damaged and read as this much (no fight lands so many).
    static constexpr int MaxLevel = 100000;

    // The belt level (saved as storyLevel); changed here, and by the story's tests.
    int level = 0;
    std::deque<std::unique_ptr<LevelStep>> levelSteps;
    // The step being played; the step that ran last stays here until the level ends.
    std::unique_ptr<LevelStep> currentStep;
    bool introCompleted = false; // set by the level's steps and by StartLevel
    bool levelCompleted = false; // set by LevelCompleted, cleared by StartLevel
    // The exam's opponent, set by its level step; empty outside an exam (pooled enemies outlive
    // a level, so a plain pointer could outlast its enemy).
    engine::ComponentRef<Npc> miniboss;
    int hitsTaken = 0; // hits the exam's opponent took this level; counted by the opponent
    // A level was started and neither passed nor failed yet.
    bool LevelRunning() const { return levelRunning; }

    void StartLevel();
    void StartNextStep();
    void IntroCompleted();
    void StartFatality();
    void EndFatality();
    void AfterFatality();
    void LevelCompleted();
    void GameOver();
    // The point where the camera's ray through a screen point meets the fighting plane.
    engine::Vector3 GetWorldPositionOnPlane(engine::Vector3 screenPosition) const;

    // Fills levelSteps with the steps of the current level (the catalogue).
    void InstantiateSteps();

    // The saved champion (nightSentinelData): whether this device holds the title (or no champion
    // is saved), and the champion's result when one is saved and readable.
    static bool PlayerIsChampion();
    static std::optional<int> ChampionResult();
    // A saved level made sane: negative is 0, beyond MaxLevel is MaxLevel (both logged).
    static int SaneLevel(int savedLevel);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

private:
    void SaveLevel();
    // The saved mission record's exam flag (the scene's own flag is left alone).
    void SaveExamReady(bool ready);
    bool levelRunning = false;
};

} // namespace Korvan
