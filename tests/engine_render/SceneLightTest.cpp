// The scene's light on lit batches (ambient tint and distance fog), the sky's haze, the
// lightning bolt and the decorative particle options.
#include <cmath>

#include "RenderTestSupport.h"
#include "engine/math/Gradient.h"
#include "engine/render/LightningBolt.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::testing {
namespace {

// Renders one quad and reads the middle pixel, so an expected colour is simply white after the
// light and fog have acted on it.
class SceneLightTest : public RenderFixture {
protected:
    // A white quad filling the view, 10 units in front of the camera.
    SpriteRenderer* Quad(bool lit, bool sky) {
        SpriteRenderer* made = nullptr;
        Load({0, 0, -10}, [&](Scene& scene) {
            SceneObject& object = scene.CreateObject("Quad");
            made = object.AddComponent<SpriteRenderer>();
            // Far larger than the view at this distance, so the sampled pixel shows the quad and
            // not the camera's background.
            made->size = {40, 40};
            made->lit = lit;
            made->sky = sky;
        });
        engine->Step(1.0f / 60.0f);
        return made;
    }
    std::uint32_t Centre() {
        // A small image is enough because one pixel is read; (32, 18) is the one just right of and
        // below the exact middle.
        const std::vector<std::uint32_t> pixels = Render().RenderToPixels(64, 36);
        return PixelAt(pixels, 64, 32, 18);
    }
};

TEST_F(SceneLightTest, LitBatchesTakeTheAmbientLightThenTheFogByDistance) {
    struct Case {
        bool lit, sky, fog;
        float density;
        Color expected;
    };
    // The three channels differ, so a mixed-up channel would show in the result.
    const Color ambient(0.5f, 0.25f, 1.0f);
    const Color fog(0.0f, 1.0f, 0.0f);
    // At distance 10 with the default scale 0.25, density 0.4 fogs 1 - e^-1 of the colour.
    const float f = 1.0f - std::exp(-1.0f);
    // Fog blends the already tinted colour towards fogColor: red goes 0.5 to 0.184, green 0.25 to
    // 0.724 and blue 1 to 0.368. The sky rows stay free of the ambient tint; density 0.05 leaves
    // them white, while 0.1 blends in 85% fog and gives (0.15, 1, 0.15).
    const Case cases[] = {
        {false, false, true, 0.4f, Color::White()},                       // unlit: untouched
        {true, false, false, 0.4f, ambient},                              // ambient only
        {true, false, true, 0.0f, ambient},                               // no density, no fog
        {true, false, true, 0.4f, Color(0.5f * (1 - f), 0.25f + 0.75f * f, 1.0f - f)},
        {false, true, true, 0.05f, Color::White()},                       // a clear day leaves the sky
        {false, true, true, 0.1f, Color(1 - 0.85f, 1.0f, 1 - 0.85f)},     // thick fog hazes it
    };
    for (const Case& c : cases) {
        Quad(c.lit, c.sky);
        // Taken by reference, so these settings act on the frame that Centre renders next; nothing
        // has to be stepped again.
        Lighting& lighting = Render().Environment();
        lighting.ambientLight = ambient;
        lighting.fog = c.fog;
        lighting.fogColor = fog;
        lighting.fogDensity = c.density;
        EXPECT_TRUE(Near(Centre(), c.expected)) << "lit " << c.lit << " sky " << c.sky << " density " << c.density;
    }
}

class BoltTest : public RenderFixture {
protected:
    // The bolt takes its ends from two scene objects, not from points, so both are created first.
    // It stays idle until a test calls Trigger.
    LightningBolt* Bolt(Vector3 from, Vector3 to) {
        LightningBolt* made = nullptr;
        Load({0, 0, -10}, [&](Scene& scene) {
            SceneObject& a = scene.CreateObject("From");
            a.SetPosition(from);
            SceneObject& b = scene.CreateObject("To");
            b.SetPosition(to);
            made = scene.CreateObject("Bolt").AddComponent<LightningBolt>();
            made->source = &a;
            made->destination = &b;
        });
        engine->Step(1.0f / 60.0f);
        return made;
    }
    // Builds a fresh frame per call, so the count reflects the bolt's state at that moment. World
    // batches hold the bolt itself and screen batches the flash.
    int Batches(bool screen) {
        DrawList list;
        Render().BuildFrame(list, 320, 180);
        return static_cast<int>(screen ? list.Screen().size() : list.World().size());
    }
};

TEST_F(BoltTest, AStrikeRunsFromSourceToDestinationWithForksAndFadesOut) {
    LightningBolt* bolt = Bolt({-2, 6, 0}, {1, -3, 0});
    EXPECT_EQ(Batches(false), 0);
    bolt->Trigger();
    const auto& parts = bolt->Segments();
    // Each generation doubles the segments of the main channel: 3 generations would give 8
    // segments and 7 joins. Forks can only add to that, hence the lower bounds below.
    const std::size_t channel = std::size_t{1} << bolt->generations;
    ASSERT_GE(parts.size(), channel);
    // The main channel is laid first and joins up end to end; forks come on top.
    EXPECT_EQ(parts.front().a, Vector3(-2, 6, 0));
    int joined = 0;
    // Compares end points exactly, since neighbouring segments share the same point rather than a
    // nearly equal one.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        if (parts[i].b == parts[i + 1].a) ++joined;
    EXPECT_GE(joined, static_cast<int>(channel) - 1);
    // Looks through the whole list, because forks follow the main channel and the last entry need
    // not be its end.
    bool reachesEnd = false;
    for (const auto& s : parts) reachesEnd = reachesEnd || s.b == Vector3(1, -3, 0);
    EXPECT_TRUE(reachesEnd);
    // Glow, core and the flash laid over the screen at the strike...
    EXPECT_EQ(Batches(false), 2);
    EXPECT_EQ(Batches(true), 1);
    EXPECT_GT(bolt->Intensity(), 0.5f);
    // ...and nothing once it has faded.
    for (int i = 0; i < 60; ++i) engine->Step(1.0f / 60.0f);
    // Exactly zero after one second, not merely small, so that no batch is left in either list.
    EXPECT_EQ(bolt->Intensity(), 0.0f);
    EXPECT_EQ(Batches(false), 0);
    EXPECT_EQ(Batches(true), 0);
}

TEST_F(BoltTest, ABoltWithItsEndsTogetherDrawsNothingNotEvenTheFlash) {
    LightningBolt* bolt = Bolt({3, 3, 0}, {3, 3, 0});
    bolt->Trigger();
    // The strike is still counted, though with no length between its ends it produces no segments
    // and is not visible.
    EXPECT_EQ(bolt->TriggerCount(), 1);
    EXPECT_FALSE(bolt->IsVisible());
    EXPECT_TRUE(bolt->Segments().empty());
    EXPECT_EQ(Batches(false) + Batches(true), 0);
}

TEST_F(BoltTest, EachStrikeHasItsOwnShape) {
    LightningBolt* bolt = Bolt({0, 5, 0}, {0, -5, 0});
    bolt->Trigger();
    // A copy, so the second strike cannot change what it is compared with.
    const auto first = bolt->Segments();
    bolt->Trigger();
    const auto second = bolt->Segments();
    ASSERT_FALSE(first.empty());
    bool differs = first.size() != second.size();
    // Runs only while differs is false, which means the sizes are equal, so indexing second with
    // first's range stays in bounds. A single segment that ends elsewhere is enough.
    for (std::size_t i = 0; !differs && i < first.size(); ++i) differs = !(first[i].b == second[i].b);
    EXPECT_TRUE(differs);
}

class DecorationParticlesTest : public RenderFixture {};

// A decorative system, or any system in a run that draws nothing, only notes the time until it
// is drawn; an ordinary system in a run that draws moves every frame.
TEST_F(DecorationParticlesTest, AParticleSystemSimulatedWhenDrawnCostsNothingUntilDrawn) {
    struct Case {
        const char* what;
        bool simulateWhenDrawn;
        bool nothingDrawn;
        bool simulatedEachFrame;
    };
    for (const Case& c : {Case{"decorative", true, false, false}, Case{"nothing drawn", false, true, false},
                          Case{"ordinary", false, false, true}}) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = nullptr;
        Load({0, 0, -10}, [&](Scene& scene) {
            ps = scene.CreateObject("Rain").AddComponent<ParticleSystem>();
            ps->simulateWhenDrawn = c.simulateWhenDrawn;
            ps->looping = true;
            ps->emissionRate = 100.0f;
            // Longer than the simulated second, so no particle dies and the count equals the
            // number emitted.
            ps->startLifetimeMin = ps->startLifetimeMax = 10.0f;
            ps->gravity = {0, 0, 0};
            ps->playOnAwake = true;
        });
        // Has to be set before the steps, as it decides whether they simulate the system or only
        // note the time.
        Render().SetNothingDrawn(c.nothingDrawn);
        for (int i = 0; i < 60; ++i) engine->Step(1.0f / 60.0f);
        EXPECT_EQ(ps->ParticleCount() > 0, c.simulatedEachFrame);
        DrawList list;
        // Building the frame makes the two waiting systems catch up, even with SetNothingDrawn
        // still on. The ordinary one has nothing left to catch up and must not emit twice.
        Render().BuildFrame(list, 320, 180);
        // A second's worth caught up in one go.
        EXPECT_NEAR(ps->ParticleCount(), 100, 2);
        Render().SetNothingDrawn(false);
    }
}

TEST_F(DecorationParticlesTest, StreaksLieAlongTheVelocityAndStartInTheEmitBox) {
    ParticleSystem* ps = nullptr;
    Load({0, 0, -10}, [&](Scene& scene) {
        ps = scene.CreateObject("Rain").AddComponent<ParticleSystem>();
        // The length of this vector must not affect the speed: taken as it is, it would give 14.1
        // units a second and streaks 1.51 long instead of 1.1.
        ps->direction = {1, -1, 0};
        ps->spreadDegrees = 0.0f;
        ps->startSpeedMin = ps->startSpeedMax = 10.0f;
        ps->startSizeMin = ps->startSizeMax = 0.1f;
        ps->velocityStretch = 0.1f;
        // The box gives full widths centred on the emitter, so 8 allows x from -4 to 4.
        ps->emitBox = {8.0f, 0.0f, 0.0f};
        ps->gravity = {0, 0, 0};
    });
    // No step follows, so the quads show the particles exactly where they were born.
    ps->Emit(20);
    DrawList list;
    Render().BuildFrame(list, 320, 180);
    ASSERT_EQ(list.World().size(), 1u);
    const auto& v = list.World()[0].vertices;
    ASSERT_EQ(v.size(), 80u);
    float minX = 1e9f, maxX = -1e9f;
    for (std::size_t i = 0; i < v.size(); i += 4) {
        // The edge from corner 1 to corner 2 is the long side of the streak.
        const Vector3 along = v[i + 2].position - v[i + 1].position;
        // 0.1 + 10 * 0.1 long, down and to the right at 45 degrees.
        EXPECT_NEAR(along.Length(), 1.1f, 1e-3f);
        EXPECT_NEAR(along.x, -along.y, 1e-3f);
        const float cx = (v[i].position.x + v[i + 2].position.x) * 0.5f;
        minX = std::min(minX, cx);
        maxX = std::max(maxX, cx);
    }
    EXPECT_GE(minX, -4.0f);
    EXPECT_LE(maxX, 4.0f);
    // Proves that starts are scattered over the box; without this, 20 particles all at the centre
    // would pass the two limits above.
    EXPECT_GT(maxX - minX, 2.0f);
}

TEST(GradientTest, KeysInterpolateAndHoldBeyondTheEnds) {
    // The keys are out of order on purpose: lookups must still find red at 0, green at 0.5 and
    // blue at 1.
    Gradient g({{1.0f, Color(0, 0, 1)}, {0.0f, Color(1, 0, 0)}, {0.5f, Color(0, 1, 0)}});
    EXPECT_EQ(g.Evaluate(-1.0f), Color(1, 0, 0));
    EXPECT_EQ(g.Evaluate(0.25f), Color(0.5f, 0.5f, 0));
    EXPECT_EQ(g.Evaluate(2.0f), Color(0, 0, 1));
    // NaN compares false with any key time, so it needs a defined answer: the first key's colour.
    EXPECT_EQ(g.Evaluate(std::nanf("")), Color(1, 0, 0));
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
    // The key with a NaN time is dropped, leaving two; between them 0.25 * 360 = 90.
    ValueCurve c({{0.0f, 0.0f}, {1.0f, 360.0f}, {std::nanf(""), 5.0f}});
    EXPECT_EQ(c.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 90.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 360.0f);
    EXPECT_EQ(ValueCurve().Evaluate(0.5f), 0.0f);
}

} // namespace
} // namespace engine::testing
