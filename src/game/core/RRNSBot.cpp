#include "game/core/RRNSBot.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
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

bool RRNSBot::MayStrike() {
    const CharacterManager* fighter = CharacterManager::instance;
    const SceneManager* scene = SceneManager::instance;
    if (!fighter || !scene || !NpcManager::instance) return false;
    if (fighter->currentState != CharacterManager::State::Idle || !scene->gameStarted) return false;
    // The tutorial is passed by tapping its prompts, as a player would; the bot waits it out.
    if (TutorialManager::instance && TutorialManager::instance->tutorialIndex < TutorialManager::AllDone) return false;
    // A belt exam is fought once its introduction is over, like a player whose taps count only then.
    if (!scene->isEndless && !(StoryManager::instance && StoryManager::instance->introCompleted)) return false;
    // With the belt's missions done the exam opens when this run ends: the bot lets it end.
    if (scene->isEndless && MissionsDone()) return false;
    return true;
}

int RRNSBot::ChooseStrike() {
    if (!MayStrike()) return 0;
    const CharacterManager* fighter = CharacterManager::instance;
    const NpcManager* npcs = NpcManager::instance;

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

void RRNSBot::Start() {
    const float rate = GetEngine().GetSettings().GetFloat(MistakeRateSetting, 0.0f);
    // NaN fails both comparisons and lands on 0.
    mistakeRate = rate > 0.0f ? (rate < 1.0f ? rate : 1.0f) : 0.0f;
    // A stream of its own: the game's is seeded afresh for an exam's retry, which would make
    // every retry slip at the same moment; and the game's own draws stay as they were.
    mistakes.Seed(engine::Random::LastSeed() ^ 0x5EEDB07u);
    if (mistakeRate != rate)
        engine::Log::Warning(std::string("[RRNSBot] ") + MistakeRateSetting + " " + std::to_string(rate) +
                             " is outside 0 to 1; using " + std::to_string(mistakeRate));
}

int RRNSBot::WithMistakes(int side) {
    if (mistakeRate <= 0.0f) return side;
    const double now = engine::Time::UnscaledTimeExact();
    if (now < slipUntil) return 0;
    const CharacterManager* fighter = CharacterManager::instance;
    if (side != 0) {
        holding = false;
        if (mistakes.Value() < mistakeRate) {
            ++slips;
            slipUntil = now + mistakes.Range(SlipMin, SlipMax);
            return 0;
        }
        return side;
    }
    // Once per wait for an enemy: a player who cannot wait strikes into the air now.
    const NpcManager* npcs = NpcManager::instance;
    const bool enemyAhead = npcs && (!npcs->leftNpcs.Empty() || !npcs->rightNpcs.Empty());
    if (!enemyAhead || !MayStrike()) {
        holding = false;
        return 0;
    }
    if (holding) return 0;
    holding = true;
    if (mistakes.Value() >= mistakeRate) return 0;
    ++earlyStrikes;
    const Npc* left = npcs->leftNpcs.First();
    const Npc* right = npcs->rightNpcs.First();
    const float x = fighter->Object().Position().x;
    // Towards the nearer enemy, the one the player was waiting for.
    if (!left) return 1;
    if (!right) return -1;
    return std::fabs(right->X() - x) < std::fabs(left->X() - x) ? 1 : -1;
}

void RRNSBot::Update() {
    if (const int side = WithMistakes(ChooseStrike()); side != 0) CharacterManager::instance->inputQueue.Enqueue(side);
}

} // namespace Korvan
