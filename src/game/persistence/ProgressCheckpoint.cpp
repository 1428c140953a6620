/*
 * Compares the live coins and statistics with the last copy taken and moves only what differs into
 * the player record. Start takes the first copy, Update saves on a timer without a flush, and
 * pause, focus loss and destruction run the same save with one.
 */
#include "game/persistence/ProgressCheckpoint.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/items/StatManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/services/MonetizationManager.h"

namespace Korvan {

std::optional<ProgressCheckpoint::Seen> ProgressCheckpoint::LiveFigures() const {
    // An empty statistics list counts as no figures, so it cannot replace the saved list.
    if (!MonetizationManager::instance || !StatManager::instance || StatManager::instance->stats.empty())
        return std::nullopt;
    Seen now;
    now.coins = MonetizationManager::instance->coins;
    for (const Stat& stat : StatManager::instance->stats) now.stats.push_back(stat.value);
    // The run's kills join their statistic only at the game over; until then the record carries
    // them on top, and the game over's own save replaces this with the same sum.
    const SceneManager* scene = SceneManager::instance;
    const auto kills = static_cast<std::size_t>(StatManager::EnemiesKilled);
    // Only the copy is raised: 120 stored kills and 7 in this run give 127, and the next look
    // starts from 120 again.
    if (scene && scene->RunInProgress() && NpcManager::instance && kills < now.stats.size())
        now.stats[kills] = engine::Mathf::SaturatingAdd(now.stats[kills], NpcManager::instance->killCount);
    return now;
}

void ProgressCheckpoint::Start() { seen = LiveFigures(); }

void ProgressCheckpoint::SaveProgress(bool flush) {
    SaveLoadManager* save = SaveLoadManager::instance;
    if (!save) return;
    bool changed = false;
    if (const std::optional<Seen> now = LiveFigures()) {
        // With no earlier copy, both figures count as changed.
        if (!seen || now->coins != seen->coins) {
            save->playerData.coins = now->coins;
            changed = true;
        }
        if (!seen || now->stats != seen->stats) {
            save->playerData.stats = now->stats;
            changed = true;
        }
        seen = now;
    }
    // Other fields are their owners' to save; only moved figures make a checkpoint write.
    if (changed) save->SavePlayerData();
    engine::Engine* engine = GetScene().GetEngine();
    // Does not depend on `changed`, so changes already pending in the store are flushed too.
    if (flush && engine) {
        engine::KeyValueStore& store = engine->Store();
        if (store.HasPendingChanges()) store.Flush();
    }
}

void ProgressCheckpoint::Update() {
    sinceCheckpoint += engine::Time::UnscaledDeltaTime();
    if (sinceCheckpoint < Interval) return;
    // Starting from zero drops the excess: a 5 second frame gives one save, not two.
    sinceCheckpoint = 0.0f;
    SaveProgress(false);
}

void ProgressCheckpoint::OnApplicationPause(bool paused) {
    if (paused) SaveProgress(true);
}

void ProgressCheckpoint::OnApplicationFocus(bool focused) {
    if (!focused) SaveProgress(true);
}

void ProgressCheckpoint::OnDestroy() { SaveProgress(true); }

} // namespace Korvan
