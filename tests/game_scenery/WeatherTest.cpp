// The weather's schedule and codes from a seed, its fog, the lightning with its second flash,
// and the player's switch that hides the effects while the weather goes on.
#include <algorithm>
#include <vector>

#include "testing/FightFixture.h"
#include "engine/render/LightningBolt.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/core/MenuManager.h"
#include "game/scenery/WeatherManager.h"

namespace fighttest {
namespace {

using Korvan::WeatherManager;

class WeatherTest : public FightTest {
protected:
    WeatherManager& Weather() { return *WeatherManager::instance; }
    double Now() { return engine::Time::CurrentTimeExact(); }
    float FogDensity() { return h->GetEngine().Render().Environment().fogDensity; }
    void ChangeTo(int code) {
        for (int i = 0; i < 8 && Weather().activeWeather != code; ++i) Weather().ChangeWeather();
        ASSERT_EQ(Weather().activeWeather, code);
    }
    // The codes and the waits of the next n changes.
    std::vector<std::pair<int, double>> Schedule(int n) {
        std::vector<std::pair<int, double>> out;
        for (int i = 0; i < n; ++i) {
            Weather().ChangeWeather();
            out.emplace_back(Weather().activeWeather, Weather().nextWeatherChangeTime - Now());
        }
        return out;
    }
};

TEST_F(WeatherTest, TheScheduleAlternatesClearWithEachSpellOncePerCycle) {
    BootReturning(5);
    h->Step();
    const double firstWait = Weather().nextWeatherChangeTime - Now();
    EXPECT_GE(firstWait, 79.0);
    EXPECT_LT(firstWait, 220.0);
    std::vector<int> list = Weather().weatherList;
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));

    const auto schedule = Schedule(12);
    for (std::size_t cycle = 0; cycle < 2; ++cycle) {
        std::vector<int> spells;
        for (std::size_t i = cycle * 6; i < cycle * 6 + 6; ++i) {
            const auto [code, wait] = schedule[i];
            if (i % 2 == 0) {
                spells.push_back(code);
                EXPECT_GE(wait, 40.0);
                EXPECT_LT(wait, 80.0);
            } else {
                EXPECT_EQ(code, WeatherManager::Clear);
                EXPECT_GE(wait, 80.0);
                EXPECT_LT(wait, 220.0);
            }
        }
        std::sort(spells.begin(), spells.end());
        EXPECT_EQ(spells, (std::vector<int>{1, 2, 3})) << "cycle " << cycle;
    }

    // The same seed gives the same weather.
    const double first = firstWait;
    BootReturning(5);
    h->Step();
    EXPECT_DOUBLE_EQ(Weather().nextWeatherChangeTime - Now(), first);
    const auto again = Schedule(12);
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].first, schedule[i].first);
}

TEST_F(WeatherTest, TheWeatherChangesByItselfAndTheFogFollowsIt) {
    BootReturning(3);
    h->Advance(1.5f);
    EXPECT_FLOAT_EQ(FogDensity(), WeatherManager::ClearFogDensity);
    ASSERT_TRUE(h->AdvanceUntil([this] { return Weather().activeWeather != WeatherManager::Clear; }, 221.0f));
    const float target = Weather().activeWeather == WeatherManager::Embers ? 0.05f : 0.1f;
    h->Advance(1.5f);
    EXPECT_FLOAT_EQ(FogDensity(), target);
    ASSERT_TRUE(h->AdvanceUntil([this] { return Weather().activeWeather == WeatherManager::Clear; }, 80.0f));
    h->Advance(1.5f);
    EXPECT_FLOAT_EQ(FogDensity(), WeatherManager::ClearFogDensity);
}

TEST_F(WeatherTest, RainStrikesLightningTwiceAtATimeAndTheSwitchStopsItAtOnce) {
    BootReturning();
    h->Advance(1.0f);
    ChangeTo(WeatherManager::Rain);
    EXPECT_TRUE(Weather().rainSystem->IsPlaying());
    EXPECT_TRUE(Weather().dropSystem->IsPlaying());
    engine::LightningBolt& bolt = *Weather().lightning;
    const int before = bolt.TriggerCount();
    ASSERT_TRUE(h->AdvanceUntil([&] { return bolt.TriggerCount() > before; }, 15.0f));
    // The strike runs between the bolt's own ends, and a second flash follows within 0.6 s.
    EXPECT_EQ(Weather().lightningDest->LocalPosition(), Weather().destPos);
    h->Advance(0.65f);
    EXPECT_EQ(bolt.TriggerCount(), before + 2);

    Weather().weatherToggler->isOn = false;
    h->Step();
    EXPECT_FALSE(Weather().rainSystem->IsPlaying());
    EXPECT_EQ(Weather().rainSystem->ParticleCount(), 0);
    EXPECT_FALSE(Weather().dropSystem->IsPlaying());
    // Hidden, not over: the code and the fog stay, and no bolt is drawn.
    EXPECT_EQ(Weather().activeWeather, WeatherManager::Rain);
    EXPECT_FLOAT_EQ(Weather().TargetFogDensity(), 0.1f);
    const int hidden = bolt.TriggerCount();
    h->Advance(16.0f);
    EXPECT_EQ(bolt.TriggerCount(), hidden);
    // The spell still ends on time, whatever the switch says.
    ASSERT_TRUE(h->AdvanceUntil([this] { return Weather().activeWeather == WeatherManager::Clear; }, 80.0f));
}

} // namespace
} // namespace fighttest
