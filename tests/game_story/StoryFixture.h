#pragma once
// A booted game scene whose player has a belt exam ready, with helpers to play the exam.
#include <nlohmann/json.hpp>

#include "testing/FightFixture.h"
#include "game/story/DialogManager.h"
#include "game/story/LevelStep.h"
#include "game/story/StoryManager.h"
#include "game/story/TipManager.h"
#include "engine/ui/Text.h"
#include "game/items/ItemManager.h"
#include "game/scenery/RelativeText.h"

namespace storytest {

using Korvan::StoryManager;
using fighttest::Npc;
using fighttest::CharacterManager;
using fighttest::SceneManager;

class StoryTest : public fighttest::FightTest {
protected:
    // A returning player at this belt level, the exam ready; extraPlayer adds fields to the
    // player record (for example a saved champion).
    void BootExam(int level, const std::string& extraPlayer = "") {
        h = std::make_unique<rrtest::Harness>(1);
        std::string player = R"({"firstStart":false,"tutorialIndex":5,"ambientTime":0.7,"storyLevel":)" +
                             std::to_string(level);
        if (!extraPlayer.empty()) player += "," + extraPlayer;
        h->SetPlayerRecord(player + "}");
        h->Store().SetString(Korvan::SaveLoadManager::MissionDataKey, R"({"beltExamReady":true,"missionsData":[]})");
        h->Boot();
        h->Advance(1.0f);
    }
    StoryManager& Story() { return *StoryManager::instance; }
    Korvan::DialogManager& Dialog() { return *Korvan::DialogManager::instance; }
    Korvan::TipManager& Tip() { return *Korvan::TipManager::instance; }
    nlohmann::json SavedPlayer() { return nlohmann::json::parse(h->Store().GetString("new_playerData")); }
    nlohmann::json SavedMissions() { return nlohmann::json::parse(h->Store().GetString("new_missionData")); }

    // Strikes the opponent whenever it is in reach, until the fight is over (passed or lost).
    // Closes the belt gift when it shows. Returns whether the level was passed.
    bool FightOut(float maxSeconds = 120.0f) {
        h->AdvanceUntil(
            [this] {
                if (Story().levelCompleted || Scene().currentState == SceneManager::State::gameOver) return true;
                if (Korvan::ItemManager::instance->GotItemOpen()) {
                    Korvan::ItemManager::instance->CloseGotItem();
                    return false;
                }
                const Npc* boss = Story().miniboss.Get();
                if (boss && Scene().gameStarted && Story().introCompleted && boss->markedForKill &&
                    Fighter().currentState == CharacterManager::State::Idle) {
                    if (boss->side > 0) h->TapRight();
                    else h->TapLeft();
                }
                return false;
            },
            maxSeconds);
        return Story().levelCompleted;
    }
    // Taps through every speech as soon as its text is out, until the fight is on.
    bool TapThroughIntro(float maxSeconds = 30.0f) {
        return h->AdvanceUntil(
            [this] {
                if (Story().introCompleted) return true;
                if (dynamic_cast<Korvan::LevelStep_Speech*>(Story().currentStep.get()) && Dialog().Complete()) h->TapRight();
                return false;
            },
            maxSeconds);
    }
};

} // namespace storytest
