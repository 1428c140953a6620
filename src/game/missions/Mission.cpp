/*
 * Turns kills, coin pickups and run ends into the progress of one mission, chosen by a switch on
 * its real type. Kills and pickups work out a new value and hand it to Progress, which stores it
 * and, once the target is met, plays the sound, notes the time and has the manager look at the
 * whole set. An early return means the event does not concern this mission. OnGameOver only
 * adjusts the value; the completion check after it is left to the caller.
 */
#include "game/missions/Mission.h"

#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "game/core/AudioManager.h"
#include "game/scoring/EndlessManager.h"
#include "game/items/ItemManager.h"
#include "game/missions/MissionManager.h"
#include "game/scenery/WeatherManager.h"
#include "game/services/MonetizationManager.h"

namespace Korvan {
namespace {

int RunPoints() { return EndlessManager::instance ? EndlessManager::instance->point : 0; }

int PointsSinceCoin() { return EndlessManager::instance ? EndlessManager::instance->pointWithoutCoins : 0; }

int ComboCount() { return MonetizationManager::instance ? MonetizationManager::instance->comboCount : 0; }

} // namespace

const char* Mission::WeaponCategoryOf(int realType) {
    switch (realType) {
    case 9: return "Axe";
    case 10: return "Sword1h";
    case 11: return "Dagger";
    case 12: return "Sword2h";
    case 13: return "Fist";
    case 14: return "Spear";
    default: return "";
    }
}

bool Mission::IsCompleted() {
    // With a target of 5, type 8 is complete at 5 and below, the other types at 5 and above.
    const bool completed = type == AtMostType ? currentValue <= targetValue : currentValue >= targetValue;
    if (completed) tempValue = currentValue;
    return completed;
}

void Mission::OnEnemyKilled(int enemyType) {
    int progress = 0;
    switch (type) {
    case EnemiesKilled:
    case KillsInRun: progress = currentValue + 1; break;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        // The pointers are tested from the outside in, so the category id is read only when a
        // weapon with a category is in hand; otherwise the kill does not count.
        if (const ItemManager* items = ItemManager::instance;
            !items || !items->currentWeapon || !items->currentWeapon->category ||
            items->currentWeapon->category->id != WeaponCategoryOf(type))
            return;
        progress = currentValue + 1;
        break;
    case RainKills:
    case SnowKills: {
        // A weather mission saved in a game without weather would never move: there it counts
        // every kill, like its nearest reachable mission.
        const int weather = WeatherManager::ActiveWeather();
        // Rain and snow each count for both weather types.
        if (WeatherManager::instance && weather != WeatherManager::Rain && weather != WeatherManager::Snow) return;
        progress = currentValue + 1;
        break;
    }
    case SpecialKills:
        if (enemyType != SpecialEnemy) return;
        progress = currentValue + 1;
        break;
    case GokuKills:
        if (enemyType != GokuEnemy) return;
        progress = currentValue + 1;
        break;
    case PointsInRun: progress = RunPoints(); break;
    case PointsWithoutCoins:
        // A negative value keeps kills from counting until a coin pickup or OnGameOver sets it
        // back to 0.
        if (currentValue < 0) return;
        progress = PointsSinceCoin();
        break;
    default: return;
    }
    Progress(progress, true);
}

void Mission::OnCoinCollected(int amount) {
    int progress = 0;
    switch (type) {
    case CoinsCollected:
    case CoinsInRun: progress = currentValue + amount; break;
    case CoinCombo:
        // The value is the best combo so far: after a 5, a combo of 3 changes nothing.
        if (ComboCount() <= currentValue) return;
        progress = ComboCount();
        break;
    case PointsWithoutCoins:
        if (EndlessManager::instance) EndlessManager::instance->pointWithoutCoins = 0;
        progress = 0;
        break;
    default: return;
    }
    // Only a kill recolours the rows.
    Progress(progress, false);
}

void Mission::Progress(int value, bool recolour) {
    currentValue = value;
    tempValue = value;
    if (!IsCompleted()) return;
    if (AudioManager::instance) AudioManager::instance->MissionCompletedSound();
    MissionManager* manager = MissionManager::instance;
    if (recolour && manager) manager->SetColors(engine::Color::Black(), -1);
    completeTime = engine::Time::CurrentTimeExact();
    if (manager) manager->CheckAllMissionsCompletion();
}

void Mission::OnGameOver() {
    // A negative value is lifted to 0 without counting this run, even for RunsPlayed.
    if (currentValue < 0) currentValue = 0;
    else if (type == RunsPlayed) ++currentValue;
    tempValue = currentValue;
}

} // namespace Korvan
