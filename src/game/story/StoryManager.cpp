#include "game/story/StoryManager.h"

#include "engine/core/Log.h"
#include "game/core/SceneManager.h"
#include "game/persistence/SaveLoadManager.h"

namespace Korvan {

void StoryManager::Start() {
    if (SaveLoadManager::instance) level = SaveLoadManager::instance->playerData.storyLevel;
}

void StoryManager::StartLevel() {
    hitsTaken = 0;
    // The exam is used up whether it is then passed or failed.
    if (SceneManager::instance && SceneManager::instance->isBeltExamReady) {
        SceneManager::instance->isBeltExamReady = false;
        if (SaveLoadManager::instance) {
            SaveLoadManager::instance->missionData.beltExamReady = false;
            SaveLoadManager::instance->SaveMissionData();
        }
    }
    if (SceneManager::instance) SceneManager::instance->inputStarted = false;
    introCompleted = false;
    levelCompleted = false;
    // Without its levels the exam cannot be fought: it ends at once instead of leaving an empty run.
    engine::Log::Warning("[StoryManager] belt exams are not playable in this build yet; the exam ends");
    Invoke(&StoryManager::AbandonLevel, 0.1f);
}

void StoryManager::AbandonLevel() {
    if (SceneManager::instance && SceneManager::instance->currentState == SceneManager::State::gameStarted)
        SceneManager::instance->GameOver(true);
}

} // namespace Korvan
