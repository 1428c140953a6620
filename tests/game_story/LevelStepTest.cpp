// The step kinds on their own, in the shipped scene: opponent sizes and speeds by level, the
// camera focus, the movement's exact end, and steps that name something missing.
#include "StoryFixture.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Time.h"
#include "game/core/MenuManager.h"
#include "game/localization/LanguageManager.h"
#include "game/story/StoryLevels.h"

namespace storytest {
namespace {

using Korvan::LevelStep_NpcEdit;

// Runs story steps by hand, without the story runner: a step is constructed, started once, and
// updated after a frame until it reports that it is done. The scene is booted first because the
// steps act on its fighter, camera target, tip and menu. Steps with a missing object, clip or text
// must still finish, since a step that never reports its end would hold up the steps queued behind
// it. The last test checks the cast table against the item catalogue, the figure's clips and the
// texts.
struct Sizing {
    int level;
    int hits;
    float speed;
};

// The rows fit 4 * level + 10 hits and a speed of 3 + level / 6. Level 9 gives 36 + 10 = 46 hits
// and 3 + 1.5 = 4.5.
TEST(LevelStepSizing, TheOpponentsHitsAndSpeedGrowWithTheLevel) {
    for (const Sizing& c : {Sizing{0, 10, 3.0f}, Sizing{6, 34, 4.0f}, Sizing{9, 46, 4.5f}, Sizing{15, 70, 5.5f}}) {
        EXPECT_EQ(LevelStep_NpcEdit::HitCount(c.level), c.hits) << c.level;
        EXPECT_FLOAT_EQ(LevelStep_NpcEdit::SpeedFor(c.level), c.speed) << c.level;
    }
    // The speed stops growing at 5.5, which level 15 reaches exactly; without the limit level 400
    // would come to about 69.7.
    EXPECT_FLOAT_EQ(LevelStep_NpcEdit::SpeedFor(400), 5.5f);
}

// Compares axis by axis with a small tolerance, so rounding in the position arithmetic does not
// fail a test and a failure shows which axis is off.
void ExpectAt(engine::Vector3 actual, engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Boots as a returning player and lets one second pass, so the scene and its managers exist before
// a test builds a step. The base set-up has to run first.
class LevelStepTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        BootReturning();
        h->Advance(1.0f);
    }
};

// The midpoint of (2, 1, -1) and (6, 3, -1) is (4, 2, -1), and the offset (0, -1.5, 0) lowers it
// to (4, 0.5, -1). Without targets the given position is used, still with its offset: 1 + 0.5 =
// 1.5.
TEST_F(LevelStepTest, TheCameraFocusCentresBetweenTwoTargetsOrKeepsItsPosition) {
    engine::SceneObject& a = h->GetScene().CreateObject("A");
    engine::SceneObject& b = h->GetScene().CreateObject("B");
    a.SetPosition({2.0f, 1.0f, -1.0f});
    b.SetPosition({6.0f, 3.0f, -1.0f});
    Korvan::LevelStep_CameraFocus both(&a, &b, {}, {0.0f, -1.5f, 0.0f});
    both.Start();
    ExpectAt(Scene().chaserObject->Position(), {4.0f, 0.5f, -1.0f});
    Korvan::LevelStep_CameraFocus none(nullptr, nullptr, {1.0f, 2.0f, 3.0f}, {0.5f, 0.0f, 0.0f});
    none.Start();
    ExpectAt(Scene().chaserObject->Position(), {1.5f, 2.0f, 3.0f});
    EXPECT_TRUE(none.Update());
}

TEST_F(LevelStepTest, AnObjectMovementEndsOnTheFirstFrameBeyondItsDurationExactlyAtItsTarget) {
    engine::SceneObject& mover = h->GetScene().CreateObject("Mover");
    mover.SetPosition({30.0f, 0.0f, 0.0f});
    Korvan::LevelStep_ObjectMovement move(&mover, 0.5f, true);
    move.Start();
    float before = 0.0f;
    // Keeps the elapsed time from before the last update. Together, before <= 0.5 and elapsedTime
    // > 0.5 prove that the step ended on the first frame past its duration, neither earlier nor
    // later.
    do {
        before = move.elapsedTime;
        h->Step();
    } while (!move.Update());
    EXPECT_LE(before, 0.5f);
    EXPECT_GT(move.elapsedTime, 0.5f);
    // Exact equality is intended: the last frame overshoots the duration, so the step must place
    // the object on the target, not beyond it.
    EXPECT_EQ(mover.Position(), move.targetPosition);
    // The target is not passed in; the step takes it from the story's right edge, one unit inside,
    // and from the fighter's height.
    EXPECT_FLOAT_EQ(move.targetPosition.x, Korvan::StoryRightEdge() - 1.0f);
    EXPECT_FLOAT_EQ(move.targetPosition.y, Fighter().Object().Position().y);
    EXPECT_FALSE(mover.ActiveSelf());
}

TEST_F(LevelStepTest, AnAnimationStepWithoutANameOnlyFlipsAndAMissingClipIsSkipped) {
    engine::SkeletonAnimation& figure = *Fighter().skeletonAnimation;
    figure.SetAnimation(0, "FistIdle", true);
    Korvan::LevelStep_Animation flipOnly(&figure, "", true, 0.0f, true);
    flipOnly.Start();
    EXPECT_TRUE(figure.FlipX());
    h->Step();
    EXPECT_TRUE(flipOnly.Update());
    // The flip is applied even though the clip does not exist, so the figure turns back from the
    // flip set above.
    Korvan::LevelStep_Animation missing(&figure, "NoSuchClip", true, 0.0f, false);
    missing.Start();
    EXPECT_FALSE(figure.FlipX());
    Korvan::LevelStep_Animation noFigure(nullptr, "FistIdle", true, 0.0f, false);
    noFigure.Start();
    h->Step();
    EXPECT_TRUE(noFigure.Update());
    // Without an object there is nothing to wait for: the first update reports the end, although
    // the duration is half a second and no frame has passed.
    Korvan::LevelStep_ObjectMovement nothing(nullptr, 0.5f, false);
    nothing.Start();
    EXPECT_TRUE(nothing.Update());
}

TEST_F(LevelStepTest, AnOpenTipStaysUntilATipWithoutTextClosesIt) {
    Korvan::LevelStep_Tip name("#Beer #Guy", true, 0.0f, false);
    // The name is on the menu before Start is called, so constructing the step is what sets it.
    // The "#" words are resolved one by one and joined into "Beer Guy".
    EXPECT_EQ(Korvan::MenuManager::instance->bossNameText->text, "Beer Guy");
    name.Start();
    h->Step();
    EXPECT_TRUE(name.Update());
    EXPECT_TRUE(Tip().isOpen);
    Korvan::LevelStep_Tip close("", false, 0.0f, false);
    close.Start();
    h->Step();
    EXPECT_TRUE(close.Update());
    EXPECT_FALSE(Tip().isOpen);
    // Closing the tip with an empty text must not wipe the opponent's name.
    EXPECT_EQ(Korvan::MenuManager::instance->bossNameText->text, "Beer Guy");
}

TEST_F(LevelStepTest, AStartedStoryRunnerIgnoresAnEmptyQueueAfterItsIntroduction) {
    // Sets the state after a finished introduction directly. Asking for the next step with nothing
    // queued must then neither create a step nor undo the completed introduction.
    Story().introCompleted = true;
    Story().StartNextStep();
    EXPECT_EQ(Story().currentStep, nullptr);
    EXPECT_TRUE(Story().introCompleted);
}

} // namespace
} // namespace storytest

namespace storytest {
namespace {

// Checks the cast table row by row, because its ids and clip names are plain text that nothing
// else ties to the catalogue or the skeleton. SetAnimation returns null for an unknown clip, which
// makes it usable as a lookup.
TEST_F(LevelStepTest, EveryCastRowWearsCatalogueItemsAndNamesClipsTheFigureHas) {
    const Korvan::ItemManager& items = *Korvan::ItemManager::instance;
    engine::SkeletonAnimation& figure = *Fighter().skeletonAnimation;
    for (int level = 0; level < Korvan::StoryLevels::ColouredLevels; ++level) {
        const Korvan::StoryCast& cast = Korvan::StoryLevels::Cast(level);
        const Korvan::Weapon* weapon = items.catalogue.FindWeapon(cast.weapon);
        ASSERT_NE(weapon, nullptr) << cast.weapon;
        EXPECT_NE(items.catalogue.FindHat(cast.hat), nullptr) << cast.hat;
        // Clip names are built from the weapon's category: "Fist" needs "FistIdle". Running
        // differs, as all other categories share "Run". A new category therefore needs its own
        // idle and finishing clips.
        EXPECT_EQ(cast.idleAnimation, weapon->category->id + "Idle") << level;
        EXPECT_EQ(cast.runAnimation, weapon->category->id == "Fist" ? "FistRun" : "Run") << level;
        for (const std::string_view clip : {cast.runAnimation, cast.idleAnimation})
            EXPECT_NE(figure.SetAnimation(0, clip, true), nullptr) << clip;
        EXPECT_NE(figure.SetAnimation(0, weapon->category->id + "Fatality", false), nullptr);
        EXPECT_NE(figure.SetAnimation(0, weapon->category->id + "FatalityGotHit", false), nullptr);
        for (const Korvan::StorySpeech& speech : cast.dialogue)
            EXPECT_EQ(Korvan::LanguageManager::Text(speech.key).find("!!("), std::string::npos) << speech.key;
    }
}

} // namespace
} // namespace storytest
