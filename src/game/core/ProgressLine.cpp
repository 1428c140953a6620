/*
 * Wakes on whole seconds of unscaled time and prints coins and kills, reading 0 for a manager that
 * does not exist.
 */
#include "game/core/ProgressLine.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/items/StatManager.h"
#include "game/services/MonetizationManager.h"

namespace Korvan {

void ProgressLine::Update() {
    const double now = engine::Time::UnscaledTimeExact();
    // A jump from 1.2 to 4.5 prints one line and moves nextLine from 2 to 5, so skipped seconds
    // are not made up.
    if (now < nextLine) return;
    while (nextLine <= now) nextLine += 1.0;
    const int coins = MonetizationManager::instance ? MonetizationManager::instance->coins : 0;
    int kills = StatManager::instance ? StatManager::instance->Value(StatManager::EnemiesKilled) : 0;
    // A run's kills join the statistic at its game over.
    if (SceneManager::instance && SceneManager::instance->RunInProgress() && NpcManager::instance)
        kills = engine::Mathf::SaturatingAdd(kills, NpcManager::instance->killCount);
    // Time is rounded, so 2.6 prints as 3.
    std::printf("progress simulated_s=%.0f coins=%d kills=%d\n", now, coins, kills);
    std::fflush(stdout);
}

} // namespace Korvan
