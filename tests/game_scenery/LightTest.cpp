// The day-night light: the star and lamp visibility over the day, what one time of day sets in
// the scene, and a saved time of day that is out of range.
#include <cmath>

#include <nlohmann/json.hpp>

#include "testing/FightFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenery/AmbientLight.h"
#include "game/scenery/DayCycle.h"
#include "game/scenery/StarField.h"
#include "game/scenery/TrainManager.h"
#include "game/scenery/WeatherManager.h"

namespace fighttest {
namespace {

using Korvan::AmbientLight;

TEST(StarVisibilityTest, TheStarsShowAtNightAndInHeavyFog) {
    struct Case {
        float t, density, expected;
    };
    // At a density of 0.05 the visibility rises between t 0.2 and 0.3 and falls between 0.7 and
    // 0.8, so 0.25 and 0.75 each give 0.5. Fog adds nothing at 0.05 and shows the stars fully at
    // 0.1, which also lifts the 0.5 at t 0.25 to 1.
    const Case cases[] = {
        {0.0f, 0.05f, 0.0f}, {0.2f, 0.05f, 0.0f}, {0.25f, 0.05f, 0.5f}, {0.3f, 0.05f, 1.0f}, {0.5f, 0.05f, 1.0f},
        {0.7f, 0.05f, 1.0f}, {0.75f, 0.05f, 0.5f}, {0.8f, 0.05f, 0.0f}, {0.95f, 0.05f, 0.0f}, {1.01f, 0.05f, 0.0f},
        // Heavy fog: fully shown at midday once the density reaches 0.1, half way at 0.075.
        {0.0f, 0.1f, 1.0f}, {0.0f, 0.075f, 0.5f}, {0.25f, 0.1f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(AmbientLight::StarVisibility(c.t, c.density), c.expected, 1e-4f) << c.t;
}

TEST(StarVisibilityTest, ASavedTimeOutsideTheDayIsWrappedAndNotANumberStartsAtDawn) {
    EXPECT_FLOAT_EQ(AmbientLight::SanitizeTime(0.4f), 0.4f);
    EXPECT_FLOAT_EQ(AmbientLight::SanitizeTime(2.25f), 0.25f);
    // Negative times wrap upward: -0.25 becomes 0.75, where a bare fmod would leave it negative.
    // Infinity and not-a-number have no fraction to keep, so they fall back to 0.7, the time a new
    // record starts with.
    EXPECT_FLOAT_EQ(AmbientLight::SanitizeTime(-0.25f), 0.75f);
    EXPECT_FLOAT_EQ(AmbientLight::SanitizeTime(std::nanf("")), 0.7f);
    EXPECT_FLOAT_EQ(AmbientLight::SanitizeTime(INFINITY), 0.7f);
}

class LightTest : public FightTest {
protected:
    // The time is pasted into the saved JSON as it stands, so it must be a valid number. Each call
    // replaces the harness, and references taken from the earlier one are no longer valid.
    void BootAt(const std::string& ambientTime) {
        h = std::make_unique<rrtest::Harness>(1);
        h->SetReturningPlayer(R"("ambientTime":)" + ambientTime);
        h->Boot();
        h->Step();
    }
    AmbientLight& Light() { return *AmbientLight::instance; }
    // Reads the first lamp that exists on any wagon. Without one it returns -1, which no expected
    // alpha between 0 and 1 can match, so a train without lamps fails the test.
    float LampAlpha() {
        for (const Korvan::Vagon* v : Korvan::TrainManager::instance->vagons)
            for (engine::SpriteRenderer* lamp : v->lights)
                if (lamp) return lamp->color.a;
        return -1.0f;
    }
};

TEST_F(LightTest, OneTimeOfDaySetsTheLightTheSkyTheStarsAndTheLamps) {
    struct Case {
        const char* saved;
        float t;
        float stars;
    };
    // The last row is saved as 1.5 and must give the same scene as 0.5, since the time is wrapped
    // on loading.
    const Case cases[] = {{"0.0", 0.0f, 0.0f}, {"0.5", 0.5f, 1.0f}, {"0.25", 0.25f, 0.5f}, {"1.5", 0.5f, 1.0f}};
    for (const Case& c : cases) {
        BootAt(c.saved);
        // The curves are evaluated at the time the light has now and not at the saved one, because
        // the clock has already moved on a little since the boot.
        const float t = Light().t;
        EXPECT_NEAR(t, c.t, 0.01f) << c.saved;
        const Korvan::DayCycle& cycle = Korvan::DayCycle::Shipped();
        const engine::Lighting& lighting = h->GetEngine().Render().Environment();
        EXPECT_EQ(lighting.ambientLight, cycle.ambientLight.Evaluate(t));
        EXPECT_NEAR(Light().skyPlane->LocalEulerAngles().z, -cycle.rotationCurve.Evaluate(t), 1e-3f);
        EXPECT_NEAR(Light().starAlpha, c.stars, 0.02f) << c.saved;
        // The lamps come on far faster than the stars: thirty times the star visibility, capped at
        // 1, so they are full once the stars reach 1/30.
        EXPECT_NEAR(LampAlpha(), std::min(c.stars * 30.0f, 1.0f), 0.02f) << c.saved;
        ASSERT_FALSE(Light().stars->starRenderers.empty());
        EXPECT_NEAR(Light().stars->starRenderers[3]->color.a, Light().stars->starAlphas[3] * Light().starAlpha, 1e-5f);
        // No flare in bad weather.
        EXPECT_EQ(Light().sunFlare->color.a, t < 0.2f ? cycle.sunFlarePower.Evaluate(t).a : 0.0f);
    }
}

TEST_F(LightTest, TheTimeOfDayRunsOnAndIsSavedAtGameOver) {
    BootAt("0.3");
    const float start = Light().t;
    h->Advance(10.0f);
    // The plain difference holds only while the time doesn't wrap at the end of the day, and
    // starting at 0.3 leaves room for that.
    EXPECT_NEAR(Light().t - start, 10.0f * Light().speed, 1e-3f);
    Scene().StartGame();
    h->Advance(1.0f);
    Scene().GameOver(false);
    // The run is reset a second later, which stores the time of day.
    h->Advance(1.1f);
    const auto stored = nlohmann::json::parse(h->Store().GetString(Korvan::SaveLoadManager::PlayerDataKey));
    EXPECT_NEAR(stored["ambientTime"].get<float>(), Light().t, 1e-3f);
    // Guards against storing the loaded 0.3 again: the saved time must have moved on from the
    // start.
    EXPECT_GT(stored["ambientTime"].get<float>(), start + 0.01f);
}

} // namespace
} // namespace fighttest
