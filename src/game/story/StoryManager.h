#pragma once
// Belt exams as scripted story levels. This first form holds the belt level and the flags the
// fight reads; running the levels is filled by later work.
#include "engine/core/Singleton.h"

namespace Korvan {

class Npc;

class StoryManager : public engine::Singleton<StoryManager> {
public:
    int level = 0;
    bool introCompleted = false;
    bool levelCompleted = false;
    Npc* miniboss = nullptr;
    int hitsTaken = 0;

    void StartLevel();
    void StartFatality() {}
    void EndFatality() {}
    void AfterFatality() {}
    void GameOver() {}
    void LevelCompleted() {
        introCompleted = false;
        levelCompleted = true;
    }

protected:
    void Start() override;

private:
    void AbandonLevel();
};

} // namespace Korvan
