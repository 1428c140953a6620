// No belt can become impossible: every mission a belt may draw, in the game as it is, moves when
// the auto-play bot plays endless runs with it (with a weapon of the mission's kind worn, one
// that can be had at that belt). Weather missions are drawn only where the game has weather, and
// then the weather must bring rain or snow within a few spells.
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "testing/RunFixture.h"
#include "game/items/ItemManager.h"
#include "game/missions/Mission.h"
#include "game/scenery/WeatherManager.h"
#include "game/story/StoryManager.h"

namespace scoringtest {
namespace {

using Korvan::Mission;

constexpr int TopLevel = 16;

class MissionReachTest : public RunTest {
protected:
    void TearDown() override {
        Korvan::SetAutoPlay(false);
        RunTest::TearDown();
    }
};

TEST_F(MissionReachTest, EveryMissionAnyBeltCanDrawMovesInPlay) {
    // Every real type each belt can draw, over many sets that follow each other as in play.
    Boot();
    std::map<int, int> lowestLevel; // real type -> lowest belt level that draws it
    for (int level = 0; level <= TopLevel; ++level) {
        Korvan::StoryManager::instance->level = level;
        Missions().oldMissionTypes.clear();
        for (int draw = 0; draw < 60; ++draw) {
            Missions().SetNewMissions();
            ASSERT_EQ(Missions().missions.size(), static_cast<std::size_t>(MissionManager::missionCount));
            std::vector<int> types;
            for (const Mission& m : Missions().missions) {
                types.push_back(m.type);
                lowestLevel.try_emplace(m.type, level);
                EXPECT_FALSE(m.text.empty()) << "type " << m.type;
                EXPECT_GT(m.targetValue, 0) << "type " << m.type;
            }
            Missions().oldMissionTypes = types;
        }
    }
    if (!MissionManager::WeatherExists()) {
        EXPECT_EQ(lowestLevel.count(Mission::RainKills) + lowestLevel.count(Mission::SnowKills), 0u)
            << "a weather mission was drawn in a game without weather";
    }
    // The weapon of each kind that can be had at the lowest belt: won and worn.
    std::map<std::string, std::string> weaponOf; // category -> weapon id
    for (const auto& [type, level] : lowestLevel) {
        const std::string category = Mission::WeaponCategoryOf(type);
        if (category.empty()) continue;
        const Korvan::Weapon* pick = nullptr;
        for (const Korvan::Weapon* w : Korvan::ItemManager::instance->weaponsById().InOrder())
            if (w->category && w->category->id == category && w->unlockLevel <= level && (!pick || w->unlockLevel < pick->unlockLevel))
                pick = w;
        ASSERT_NE(pick, nullptr) << "belt " << level << " draws kills with " << category << ", but no such weapon opens by then";
        weaponOf[category] = pick->id;
    }

    Korvan::SetAutoPlay(true);
    for (const auto& [type, level] : lowestLevel) {
        const std::string category = Mission::WeaponCategoryOf(type);
        std::string player = R"("storyLevel":)" + std::to_string(level);
        const std::string weapon = category.empty() ? "" : weaponOf[category];
        if (!weapon.empty()) player += R"(,"currentWeaponString":")" + weapon + "\"";
        h = std::make_unique<rrtest::Harness>(11);
        h->SetReturningPlayer(player);
        if (!weapon.empty()) h->Store().SetInt("is" + weapon + "Owned", 1);
        h->Store().SetString(Korvan::SaveLoadManager::MissionDataKey,
                             nlohmann::json{{"missionsData", {{{"type", type}, {"value", 0}}}}, {"beltExamReady", false}}.dump());
        h->Boot();
        h->Step();
        ASSERT_TRUE(Missions().HasMissions());
        ASSERT_EQ(Missions().missions[0].type, type);
        if (!weapon.empty()) {
            ASSERT_EQ(Korvan::ItemManager::instance->currentWeapon->id, weapon);
        }
        // Weather spells come minutes apart; every other mission moves within the first runs.
        const bool weather = type == Mission::RainKills || type == Mission::SnowKills;
        const bool moved = h->AdvanceUntil(
            [this] {
                Mission& m = Missions().missions[0];
                return m.currentValue != 0 || m.tempValue != 0;
            },
            weather ? 1500.0f : 240.0f);
        EXPECT_TRUE(moved) << "mission type " << type << " (drawn from belt " << level << ") never moved in play";
        h.reset();
    }
}

} // namespace
} // namespace scoringtest
