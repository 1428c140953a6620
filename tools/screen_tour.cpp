// Renders the game's screens in some languages to PNGs, for looking at every text in its box:
// the start screen, a run, the game-over screen, and the item menu on an owned weapon, a locked
// weapon and the hats. A returning player at the blue belt with a few items won.
//
//   build/release/tools/screen_tour [OUT_DIR] [LANGUAGE...]    (default: build, german russian japanese)
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemMenu.h"
#include "testing/Harness.h"
#include "tour/Tour.h"

namespace {

using Korvan::ItemManager;
using Korvan::SceneManager;

using tour::Shot;

// Brings the entry of a catalogue index to the centre and lets the menu settle on it.
void Centre(rrtest::Harness& h, int index) {
    ItemManager& items = *ItemManager::instance;
    if (index < 0 || index >= static_cast<int>(items.menu->scrollItemsByIndex.size())) return;
    const Korvan::ScrollItem& entry = *items.menu->scrollItemsByIndex[static_cast<std::size_t>(index)];
    if (engine::SceneObject* content = items.menu->scrollContentContainerTransform)
        content->SetLocalPosition({-entry.LocalX(), 0.0f, 0.0f});
    h.Advance(0.3f);
}

} // namespace

int main(int argc, char** argv) {
    const auto [out, languages] = tour::Start(argc, argv);

    bool ok = true;
    for (const std::string& language : languages) {
        rrtest::Harness h(5);
        h.SetReturningPlayer(R"("storyLevel":5,"coins":160,"currentWeaponString":"sword1h0","currentHatString":"viking")");
        h.SetLanguage(language);
        h.Store().SetInt("issword1h0Owned", 1);
        h.Store().SetInt("isvikingOwned", 1);
        h.Store().SetInt("isdagger1Owned", 1);
        h.Boot();
        h.Advance(2.5f);
        ok = Shot(h, out / ("tour_" + language + "_start.png")) && ok;

        SceneManager& scene = *SceneManager::instance;
        scene.StartGame();
        h.Advance(3.0f);
        ok = Shot(h, out / ("tour_" + language + "_run.png")) && ok;
        scene.GameOver(false);
        h.Advance(2.5f);
        ok = Shot(h, out / ("tour_" + language + "_gameover.png")) && ok;

        ItemManager& items = *ItemManager::instance;
        items.OpenItemMenu();
        h.Advance(2.5f);
        ok = Shot(h, out / ("tour_" + language + "_items_weapon.png")) && ok;
        // The last weapon opens at the highest belt: locked for this player.
        Centre(h, static_cast<int>(items.menu->scrollItemsByIndex.size()) - 1);
        ok = Shot(h, out / ("tour_" + language + "_items_locked.png")) && ok;
        items.InstantiateItemScroller(2);
        h.Advance(0.5f);
        ok = Shot(h, out / ("tour_" + language + "_items_hats.png")) && ok;
        items.CloseItemMenu();
        h.Advance(1.0f);
    }
    return ok ? 0 : 1;
}
