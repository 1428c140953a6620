#include "game/core/RRNSBot.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "game/core/CharacterManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/missions/MissionManager.h"
#include "game/services/MonetizationManager.h"
#include "game/story/StoryManager.h"
#include "game/story/TutorialManager.h"

namespace Korvan {

bool RRNSBot::MissionsDone() {
    MissionManager* missions = MissionManager::instance;
    if (!missions || !missions->HasMissions()) return false;
    for (Mission& mission : missions->missions)
        if (!mission.IsCompleted()) return false;
    return true;
}

int RRNSBot::ChooseStrike() {
    const CharacterManager* fighter = CharacterManager::instance;
    const SceneManager* scene = SceneManager::instance;
    const NpcManager* npcs = NpcManager::instance;
    if (!fighter || !scene || !npcs) return 0;
    if (fighter->currentState != CharacterManager::State::Idle || !scene->gameStarted) return 0;
    // The tutorial is passed by tapping its prompts, as a player would; the bot waits it out.
    if (TutorialManager::instance && TutorialManager::instance->tutorialIndex < TutorialManager::AllDone) return 0;
    // A belt exam is fought once its introduction is over, like a player whose taps count only then.
    if (!scene->isEndless && !(StoryManager::instance && StoryManager::instance->introCompleted)) return 0;
    // With the belt's missions done the exam opens when this run ends: the bot lets it end.
    if (scene->isEndless && MissionsDone()) return 0;

    const MonetizationManager* coins = MonetizationManager::instance;
    int s = coins && coins->coinSpawned && coins->coinSide == 1 ? 1 : -1;
    // Enemies on the right only: watch them. Striking into the empty left would run from them
    // for ever, and a spawn break (which waits for both sides to be cleared) would never end.
    if (s == -1 && npcs->leftNpcs.Empty() && !npcs->rightNpcs.Empty()) s = 1;
    const float fs = static_cast<float>(s);
    const float playerX = fighter->Object().Position().x;

    const Npc* nearest = npcs->ListOf(s).First();
    if (!nearest || nearest->markedForKill) return s;
    const float predicted = nearest->X() - fs * nearest->speed * LookAhead;
    if (predicted * fs > (playerX + fighter->baseRange * fs) * fs) return s;
    if (const Npc* other = npcs->ListOf(-s).First(); other && std::fabs(other->X() - playerX) < CloseBehind) return -s;
    return 0;
}

void RRNSBot::Update() {
    if (const int side = ChooseStrike(); side != 0) CharacterManager::instance->inputQueue.Enqueue(side);
}

} // namespace Korvan
