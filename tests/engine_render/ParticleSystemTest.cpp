/*
 * Checks how particles are emitted, moved, aged and drawn by stepping a headless engine in 1/64 s
 * steps and comparing the results with values worked out by hand. A test sets up one emitter
 * through Make, advances time with Run, then reads the particle count or the vertices of a built
 * frame. Make has to come first, because it loads the scene and camera that Run and Centres work
 * on. A particle does not move or age in the step that emits it, so several tests run one step
 * more than the age they want.
 */
#include <cmath>

#include "RenderTestSupport.h"
#include "engine/math/Mathf.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"

namespace engine::testing {
namespace {

// A power of two, so emission times add up exactly.
constexpr float Step = 1.0f / 64.0f;

class ParticleSystemTest : public RenderFixture {
protected:
    // Loads a new scene on each call, so a test that loops over cases starts each from no
    // particles. The lambda writes made by reference, which relies on Load running the builder
    // before it returns.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& configure, Vector3 position = {}) {
        ParticleSystem* made = nullptr;
        Load({0, 0, -10}, [&](Scene& scene) {
            SceneObject& object = scene.CreateObject("Particles");
            object.SetPosition(position);
            made = object.AddComponent<ParticleSystem>();
            // Ten seconds outlasts the longest run here (200 steps, 3.125 s), so particles die of
            // age only where a test shortens this.
            made->startLifetimeMin = made->startLifetimeMax = 10.0f;
            made->gravity = {0, 0, 0};
            // Runs last so that a test can override the lifetime and gravity set above.
            configure(*made);
        });
        return made;
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) engine->Step(Step);
    }
    // The centres of the drawn particle quads, from this frame's draw list.
    std::vector<Vector3> Centres() {
        DrawList list;
        Render().BuildFrame(list, 320, 180);
        std::vector<Vector3> centres;
        // Four vertices make one quad, and 0 and 2 are opposite corners, so their mean is the
        // centre.
        for (const DrawBatch& batch : list.World())
            for (std::size_t i = 0; i + 3 < batch.vertices.size(); i += 4)
                centres.push_back((batch.vertices[i].position + batch.vertices[i + 2].position) * 0.5f);
        return centres;
    }
};

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesOncePerCycle) {
    struct Case {
        bool looping;
        int steps;
        int expected;
    };
    // Bursts: 10 at 0 s, 5 at 0.5 s, 2 at the very end (1 s); the cycle lasts 1 s.
    const Case cases[] = {
        {false, 1, 10}, {false, 32, 10}, {false, 33, 15}, {false, 64, 17}, {false, 200, 17},
        {true, 64, 15}, {true, 65, 25}, {true, 97, 30},
    };
    // A step covers its start time but not its end: step 32 stops short of 0.5 s, and step 33
    // fires that burst. The burst at 1 s fires in a single run (10 + 5 + 2 = 17) but not in a
    // loop, where step 65 starts the next cycle (15 + 10 = 25).
    for (const Case& c : cases) {
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.bursts = {{0.0f, 10}, {0.5f, 5}, {1.0f, 2}};
            p.looping = c.looping;
            p.duration = 1.0f;
            p.playOnAwake = true;
        });
        Run(c.steps);
        EXPECT_EQ(ps->ParticleCount(), c.expected) << (c.looping ? "looping" : "once") << " after " << c.steps;
    }
}

TEST_F(ParticleSystemTest, TheRateEmitsEvenlyWhilePlaying) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        // 32 a second at 64 steps a second is one particle per two steps.
        p.emissionRate = 32.0f;
        p.duration = 1.0f;
    });
    Run(10);
    EXPECT_EQ(ps->ParticleCount(), 0); // not playing yet
    ps->Play();
    Run(2);
    EXPECT_EQ(ps->ParticleCount(), 1);
    Run(30);
    EXPECT_EQ(ps->ParticleCount(), 16);
    Run(64);
    EXPECT_EQ(ps->ParticleCount(), 32); // one cycle's worth, then it stops emitting
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying()); // particles still alive
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.bursts = {{0.0f, 8}};
        p.duration = 0.1f;
        // Exactly 16 steps; a particle is removed on reaching this age, not after passing it.
        p.startLifetimeMin = p.startLifetimeMax = 0.25f;
        p.playOnAwake = true;
    });
    Run(16); // emitted on the first step, 15 steps old
    EXPECT_EQ(ps->ParticleCount(), 8);
    EXPECT_TRUE(ps->IsPlaying());
    Run(1); // 0.25 s old
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(Centres().empty());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearRemovesParticles) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.emissionRate = 64.0f;
        p.looping = true;
        p.playOnAwake = true;
    });
    Run(20);
    EXPECT_EQ(ps->ParticleCount(), 20);
    ps->Stop();
    // Stop makes this false at once although 20 particles live on, unlike emission that runs out
    // by itself.
    EXPECT_FALSE(ps->IsPlaying());
    Run(20);
    EXPECT_EQ(ps->ParticleCount(), 20);
    ps->Play();
    Run(4);
    EXPECT_EQ(ps->ParticleCount(), 24);
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
    // Emit adds particles immediately, with no step and while the system is stopped.
    ps->Emit(5);
    EXPECT_EQ(ps->ParticleCount(), 5);
    // Five are alive, so the limit admits two of the next ten.
    ps->maxParticles = 7;
    ps->Emit(10);
    EXPECT_EQ(ps->ParticleCount(), 7);
}

TEST_F(ParticleSystemTest, ParticlesMoveFromTheEmitterWithinTheCone) {
    Make(
        [](ParticleSystem& p) {
            p.bursts = {{0.0f, 40}};
            p.direction = {1, 0, 0};
            p.spreadDegrees = 30.0f;
            p.startSpeedMin = p.startSpeedMax = 2.0f;
            p.playOnAwake = true;
        },
        {3, 1, 0});
    Run(33); // 32 steps of movement: 0.5 s at 2 units per second
    const auto centres = Centres();
    ASSERT_EQ(centres.size(), 40u);
    // Both start outside the cone, so the first particle replaces them.
    float lowest = 90.0f, highest = -90.0f;
    for (const Vector3& c : centres) {
        const Vector2 offset = c.XY() - Vector2{3, 1};
        EXPECT_NEAR(offset.Length(), 1.0f, 1e-4f);
        const float angle = std::atan2(offset.y, offset.x) * Mathf::Rad2Deg;
        EXPECT_LE(std::fabs(angle), 30.0f + 1e-3f);
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
    }
    EXPECT_LT(lowest, -10.0f); // spread over the cone, not all along the axis
    EXPECT_GT(highest, 10.0f);
}

TEST_F(ParticleSystemTest, GravityColourAndSizeChangeOverLifetime) {
    Make([](ParticleSystem& p) {
        p.bursts = {{0.0f, 1}};
        p.startLifetimeMin = p.startLifetimeMax = 1.0f;
        p.startSpeedMin = p.startSpeedMax = 0.0f;
        p.startSizeMin = p.startSizeMax = 0.5f;
        p.endSizeFactor = 3.0f;
        // With equal start colours the blend cannot depend on which one a particle gets.
        p.startColor = p.startColorAlt = Color::Red();
        p.endColor = Color::Blue().WithAlpha(0.0f);
        p.gravity = {0, -4, 0};
        p.playOnAwake = true;
    });
    Run(33); // half its life
    DrawList list;
    Render().BuildFrame(list, 320, 180);
    ASSERT_EQ(list.World().size(), 1u);
    const auto& v = list.World()[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(v[0].color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(v[0].color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(v[2].position.x - v[0].position.x, 1.0f, 1e-3f); // 0.5 grown to twice at half life
    // Semi-implicit Euler: velocity first, so after n steps y = -g dt^2 n(n+1)/2.
    const float n = 32.0f;
    // This gives -4 / 4096 * 528 = -0.5156, while the exact parabola gives -0.5, so the tolerance
    // tells the two integrations apart.
    const float expectedY = -4.0f * Step * Step * n * (n + 1.0f) / 2.0f;
    EXPECT_NEAR((v[0].position.y + v[2].position.y) * 0.5f, expectedY, 1e-3f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto run = [this](std::uint32_t seed) {
        Make([seed](ParticleSystem& p) {
            p.bursts = {{0.0f, 12}};
            p.spreadDegrees = 80.0f;
            p.startSpeedMin = 1.0f;
            p.startSpeedMax = 4.0f;
            p.randomSeed = seed;
            p.playOnAwake = true;
        });
        Run(10);
        return Centres();
    };
    const auto first = run(11);
    const auto again = run(11);
    const auto other = run(12);
    ASSERT_EQ(first.size(), 12u);
    // Compares floats exactly and in order, so even a changed order of random draws would show.
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

} // namespace
} // namespace engine::testing
