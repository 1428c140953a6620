/*
 * Turns the current belt level into the queue of steps that plays its introduction. The opponent
 * comes from a fixed table for levels 0 to 15, and above that from the player's own equipment or
 * the saved champion's record. Both sources are brought into one Opponent value, so the script
 * itself has no branch on the level. The order in which steps are constructed matters as well as
 * the order in which they play, because the summon step spawns its opponent in its constructor and
 * the later steps borrow pointers from it.
 */
#include "game/story/StoryLevels.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/core/CharacterManager.h"
#include "game/core/Npc.h"
#include "game/items/ItemManager.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/story/StoryManager.h"

namespace Korvan {
namespace {

// The key is kept as a view, so it must outlive the table; string literals do.
std::vector<StorySpeech> Short(std::string_view key) { return {{key, false, 2.5f}}; }

// The row index is the level, while the dialogue keys count from 1, so level 0 speaks
// "level1Dialog1". The array's size is fixed by ColouredLevels: a surplus row would not compile,
// but a missing one would silently leave an empty cast at the end. Being a local static, the table
// is built on first use and references into it stay valid.
const std::array<StoryCast, StoryLevels::ColouredLevels>& CastTable() {
    static const std::array<StoryCast, StoryLevels::ColouredLevels> table = {{
        {"paperBoy", "fist6", "paperbag", "FistRun", "FistIdle",
         {{"level1Dialog1", false, 2.5f}, {"level1Dialog2", true, 1.0f}, {"level1Dialog3", false, 2.0f},
          {"level1Dialog4", true, 1.0f}}},
        {"graduate", "dagger5", "graduate", "Run", "DaggerIdle", Short("level2Dialog1")},
        {"beerGuy", "dagger6", "beertime", "Run", "DaggerIdle", Short("level3Dialog1")},
        {"butcher", "axe5", "masterchef", "Run", "AxeIdle", Short("level4Dialog1")},
        {"tramwick", "sword1h6", "tramwick", "Run", "Sword1hIdle", Short("level5Dialog1")},
        {"dravik", "fist7", "dravik", "FistRun", "FistIdle", Short("level6Dialog1")},
        {"risen", "spear5", "maskofthedead", "Run", "SpearIdle", Short("level7Dialog1")},
        {"trollina", "sword2h5", "troll", "Run", "Sword2hIdle", Short("level8Dialog1")},
        {"madJack", "sword1h7", "sparrow", "Run", "Sword1hIdle", Short("level9Dialog1")},
        {"theKing", "spear6", "theking", "Run", "SpearIdle", Short("level10Dialog1")},
        {"clash", "axe6", "tallhat", "Run", "AxeIdle", Short("level11Dialog1")},
        {"princessQuillet", "axe7", "hennin", "Run", "AxeIdle", Short("level12Dialog1")},
        {"laurelon", "dagger7", "laurelon", "Run", "DaggerIdle", Short("level13Dialog1")},
        {"fjordmar", "axe8", "fjordmar", "Run", "AxeIdle", Short("level14Dialog1")},
        {"theEmperor", "sword2h6", "emperor", "Run", "Sword2hIdle", Short("level15Dialog1")},
        {"monkLin", "sword2h7", "monklin", "Run", "Sword2hIdle",
         {{"level16Dialog1", false, 2.5f}, {"level16Dialog2", true, 1.0f}, {"level16Dialog3", false, 2.5f}}},
    }};
    return table;
}

std::string Text(std::string_view key) { return LanguageManager::Text(key); }

// The category id of a catalogue weapon ("Fist" when it is unknown).
std::string CategoryOf(const std::string& weaponId) {
    // A missing manager, an unknown id and a weapon without a category all end in "Fist", so
    // callers can append "Idle" without a check.
    const ItemManager* items = ItemManager::instance;
    const Weapon* weapon = items ? items->catalogue.FindWeapon(weaponId) : nullptr;
    return weapon && weapon->category ? weapon->category->id : std::string("Fist");
}

// One level's opponent with everything the script needs, the top-belt copies included.
struct Opponent {
    // Already translated text, unlike StoryCast::speakerKey; the dialogue below still holds keys.
    std::string speaker;
    std::string weapon;
    std::string hat;
    std::string run;
    std::string idle;
    std::vector<StorySpeech> dialogue;
};

Opponent OpponentFor(int level) {
    // Level 15 still reads the last row of the table; 16 is the first level that meets a copy.
    if (level <= StoryLevels::ColouredLevels - 1) {
        const StoryCast& cast = StoryLevels::Cast(level);
        return {Text(cast.speakerKey), std::string(cast.weapon), std::string(cast.hat), std::string(cast.runAnimation),
                std::string(cast.idleAnimation), cast.dialogue};
    }
    if (StoryManager::PlayerIsChampion()) {
        const ItemManager* items = ItemManager::instance;
        const std::string weapon = items && items->currentWeapon ? items->currentWeapon->id : "fist0";
        const std::string hat = items && items->currentHat ? items->currentHat->id : "hat0";
        return {Text("ego"), weapon, hat, "Run", CategoryOf(weapon) + "Idle", {StoryLevels::EgoSpeech}};
    }
    // PlayerIsChampion() returns true when there is no save manager, so the instance cannot be
    // null here.
    const std::vector<std::string>& champion = SaveLoadManager::instance->playerData.nightSentinelData;
    // A record with too few entries gives empty strings instead of reading past its end.
    const auto entry = [&](std::size_t i) { return i < champion.size() ? champion[i] : std::string(); };
    return {engine::TextFormat::Format(Text("leaderTitleColored"), entry(1)), entry(2), entry(3), "Run",
            CategoryOf(entry(2)) + "Idle", {StoryLevels::ChampionSpeech}};
}

} // namespace

const StoryCast& StoryLevels::Cast(int level) {
    // Levels outside the table use the nearest row: -3 gives row 0 and 40 gives row 15.
    return CastTable()[static_cast<std::size_t>(std::clamp(level, 0, ColouredLevels - 1))];
}

// Called by StartLevel, which then checks miniboss to see whether an opponent was spawned. Nothing
// is played here, but the tip and summon constructors already act on the scene.
void StoryManager::InstantiateSteps() {
    levelSteps.clear();
    CharacterManager* fighter = CharacterManager::instance;
    engine::SkeletonAnimation* playerFigure = fighter ? fighter->skeletonAnimation : nullptr;
    engine::SceneObject* player = fighter ? &fighter->Object() : nullptr;
    engine::SceneObject* playerHead = fighter ? fighter->head : nullptr;
    const engine::Vector3 zero{};
    // The queue takes ownership of each new step; raw pointers kept outside it are only borrowed.
    const auto add = [this](auto* step) { levelSteps.emplace_back(step); };

    // Opening.
    add(new LevelStep_Wait(1.0f));
    add(new LevelStep_Animation(playerFigure, "", true, 0.0f, false));
    add(new LevelStep_CameraFocus(player, nullptr, zero, zero));

    const Opponent opponent = OpponentFor(level);
    add(new LevelStep_Tip(opponent.speaker, true, 0.0f, false));
    // The pointer is kept because the spawned opponent has to be read from the step after the
    // queue owns it.
    auto* summon = new LevelStep_SummonNpc(engine::Color(0, 0, 0, 1), -1, 0.0f, 1.0f, true, opponent.weapon, opponent.hat);
    add(summon);
    // Null when nothing was spawned. The pointers derived from it are then null too, and
    // StartLevel throws the whole queue away.
    Npc* npc = summon->miniBoss;
    engine::SkeletonAnimation* npcFigure = npc ? npc->skeletonAnimation : nullptr;
    engine::SceneObject* npcObject = npc ? &npc->Object() : nullptr;
    engine::SceneObject* npcHead = npc ? npc->head : nullptr;

    add(new LevelStep_NpcEdit(npc, level, 0.0f));
    // The running clip starts before the half-second move and the idle clip follows it, so the
    // opponent runs in and then stands to talk.
    add(new LevelStep_Animation(npcFigure, opponent.run, true, 0.0f, true));
    add(new LevelStep_ObjectMovement(npcObject, 0.5f, false));
    add(new LevelStep_CameraFocus(player, npcObject, zero, zero));
    add(new LevelStep_Animation(npcFigure, opponent.idle, true, 0.0f, true));
    // Each line becomes its own step in table order; level 0 gives four, spoken in turn by
    // opponent, player, opponent and player.
    for (const StorySpeech& speech : opponent.dialogue)
        add(new LevelStep_Speech(Text(speech.key), speech.byPlayer ? playerHead : npcHead, speech.duration, false));
    add(new LevelStep_Animation(npcFigure, opponent.run, true, 0.0f, true));
    add(new LevelStep_NpcEdit(npc, level, -1.0f));
    add(new LevelStep_CameraFocus(player, nullptr, zero, {0.0f, -1.5f, 0.0f}));
    // Once this last step is done the queue is empty, and StartNextStep ends the introduction.
    add(new LevelStep_Tip("", false, 0.0f, false));
}

} // namespace Korvan
