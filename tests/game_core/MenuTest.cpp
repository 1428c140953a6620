// The menus through the shipped scene: pause and the resume countdown, the revive offer, the
// switches, the pause button's visibility, desktop keys and the blur behind the menu.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/BlurEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/platform/AdvertService.h"
#include "game/core/InputManager.h"
#include "game/core/MenuItemPanel.h"
#include "game/core/MenuManager.h"
#include "game/core/MenuToggle.h"
#include "game/items/ItemManager.h"
#include "testing/RunFixture.h"

namespace {

using Korvan::MenuManager;
using Korvan::MenuToggle;
using Korvan::SceneManager;
using scoringtest::RunTest;
using engine::Input;

// Drives the menu manager through pause, countdown, revive offer, switches and tabs, by direct
// calls or queued keys, and checks flags, labels and visibility. Pause, countdown and offer all
// hold the global time scale at 0, so their own clocks run on unscaled time and the tests measure
// with that clock. A call changes the state; the frames after it move the fades and labels, hence
// the Step or Advance before most visual checks. Switches also write to the harness's store, which
// outlives a shutdown and reboot.
class MenuTest : public RunTest {
protected:
    MenuManager& Menu() { return *MenuManager::instance; }
    // A null pointer counts as not shown, and so does an active object under an inactive parent.
    static bool Shown(const engine::Component* c) { return c && c->Object().ActiveInHierarchy(); }
    static bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }
    float TimeScale() const { return engine::Time::TimeScale(); }
    // The pause menu's copy of a switch (it mirrors the settings tab's).
    MenuToggle* PauseMenuSwitch(const char* row) {
        // The row name is part of the scene path, so a renamed row gives null here, which the
        // caller has to check.
        engine::SceneObject* o = h->GetScene().Find(std::string("MenuCanvas/PauseMenu/") + row + "/Switch");
        return o ? o->GetComponent<MenuToggle>() : nullptr;
    }
    // Lets an enemy reach the fighter and start its killing strike; true once the strike froze.
    bool StrikeStarts() {
        Place(1, 0.3f);
        // Waits for either outcome: with an offer the strike freezes and the timer runs, without
        // one it goes on to game over. True therefore does not say which happened, and a test that
        // cares checks resTimerActive next.
        return h->AdvanceUntil([this] { return Menu().resTimerActive || Scene().currentState == SceneManager::State::gameOver; }, 10.0f);
    }
};

TEST_F(MenuTest, PausingFreezesTheGameAndTheCountdownResumesItAfterThreeUnscaledSeconds) {
    BootAndStart();
    Menu().Pause();
    h->Step();
    EXPECT_TRUE(Menu().isPaused);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(Shown(Menu().continueButton));
    EXPECT_FALSE(Shown(Menu().pauseCountdownText));
    EXPECT_EQ(Missions().missionFadeTime, 0.0);

    h->Advance(2.0f); // the pause holds for as long as it likes
    EXPECT_EQ(TimeScale(), 0.0f);
    // Unpausing only starts the count; the time scale stays at 0 until it has finished.
    Menu().Unpause();
    std::vector<std::string> shown;
    // Scaled time stands still during the count, so only the unscaled clock can measure it.
    const double start = engine::Time::UnscaledTimeExact();
    // The 5 s limit keeps a countdown that never ends from hanging the test.
    while (Menu().isCounting && engine::Time::UnscaledTimeExact() - start < 5.0) {
        h->Step();
        // Asked again after the step, because the frame that ends the count also sets the time
        // scale back to 1.
        if (Menu().isCounting) {
            EXPECT_EQ(TimeScale(), 0.0f) << "the game stays frozen while counting";
            // Records a label only when it changes, so the many frames that show the same digit
            // leave one entry.
            if (shown.empty() || shown.back() != Menu().pauseCountdownText->text) shown.push_back(Menu().pauseCountdownText->text);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_NEAR(engine::Time::UnscaledTimeExact() - start, 3.0, 0.05);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(Menu().pauseCountdownText));
    EXPECT_FALSE(Shown(Menu().continueButton));
}

TEST_F(MenuTest, ASecondPauseDuringTheCountdownStopsItAndShowsContinueAgain) {
    BootAndStart();
    Menu().Pause();
    h->Step();
    Menu().Unpause();
    // Halfway through the count: "3" covers the first second and "2" the next, so "2" is showing
    // at 1.5 s.
    h->Advance(1.5f);
    ASSERT_TRUE(Menu().isCounting);
    EXPECT_EQ(Menu().pauseCountdownText->text, "2");
    Menu().Pause();
    // Longer than a whole countdown, so one that was still running would have resumed the game by
    // now.
    h->Advance(4.0f);
    EXPECT_TRUE(Menu().isPaused);
    EXPECT_FALSE(Menu().isCounting);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(Shown(Menu().continueButton));
    EXPECT_FALSE(Shown(Menu().pauseCountdownText));
}

TEST_F(MenuTest, EscapePAndStartPauseAndResumeARunButNotTheStartScreen) {
    Boot();
    // The start screen: neither keys nor losing focus pause.
    Input::QueueKey(Input::Key::Back);
    h->Step();
    h->GetEngine().SetFocused(false);
    h->GetEngine().SetPaused(true);
    h->Step();
    EXPECT_FALSE(Menu().isPaused);
    EXPECT_EQ(TimeScale(), 1.0f);
    // Focus is given back before the run starts, because losing it during a run pauses the game,
    // as the end of this test checks.
    h->GetEngine().SetPaused(false);
    h->GetEngine().SetFocused(true);

    StartQuietRun();
    Input::QueueKey(Input::Key::P);
    h->Step();
    EXPECT_TRUE(Menu().isPaused);
    Input::QueueKey(Input::Key::Back);
    h->Step();
    // During the count isPaused is already false although the game is still frozen; isCounting is
    // what tells this from normal play.
    EXPECT_FALSE(Menu().isPaused);
    EXPECT_TRUE(Menu().isCounting);
    // Goes past the three seconds, so that Start meets a running game and pauses it instead of
    // interrupting a countdown.
    h->Advance(3.2f);
    Input::QueuePad(Input::PadButton::Start);
    h->Step();
    EXPECT_TRUE(Menu().isPaused);
    // With the menu open, the key closes the menu first and the game stays paused.
    Menu().Open();
    Input::QueueKey(Input::Key::Back);
    h->Step();
    EXPECT_FALSE(Menu().isOpen);
    EXPECT_TRUE(Menu().isPaused);
    Menu().Unpause();
    h->Advance(3.2f);

    // Losing focus during the run pauses it.
    h->GetEngine().SetFocused(false);
    h->Step();
    EXPECT_TRUE(Menu().isPaused);
}

TEST_F(MenuTest, ArrowsLettersAndTheControllerStrikeToTheirSide) {
    BootAndStart();
    std::vector<int> sides;
    // The handler refers to the local vector, so it is disconnected before the vector is read and
    // goes out of scope.
    engine::Connection strikes =
        Korvan::InputManager::instance->OnAttackPressed.Connect([&](int side) { sides.push_back(side); });
    Input::QueueKey(Input::Key::Left);
    h->Step();
    Input::QueueKey(Input::Key::D);
    h->Step();
    Input::QueuePad(Input::PadButton::LeftShoulder);
    Input::QueuePad(Input::PadButton::DpadLeft); // one strike per side and frame, as taps
    h->Step();
    Input::QueuePad(Input::PadButton::RightShoulder);
    h->Step();
    Menu().Pause();
    Input::QueueKey(Input::Key::A); // nothing strikes while paused
    h->Step();
    strikes.Disconnect();
    // Six presses before the pause would be too many to match this list: the two left pad buttons
    // share a frame and give one -1, and the A pressed while paused adds nothing.
    EXPECT_EQ(sides, (std::vector<int>{-1, 1, -1, 1}));
}

TEST_F(MenuTest, ThePauseButtonShowsOnlyDuringARun) {
    Boot();
    engine::CanvasGroup* group = Menu().pauseButtonCanvasGroup;
    // Asserted because a missing group would read as hidden and let the next check pass.
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(Shown(group));
    StartQuietRun();
    // Leaves time for the button to fade in, so that alpha can be compared with exactly 1.
    h->Advance(0.6f);
    EXPECT_TRUE(Shown(group));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    Scene().GameOver(false);
    h->Advance(2.0f);
    EXPECT_FALSE(Shown(group)) << "the game-over screen after a run has no pause button";
    Scene().StartGame();
    h->Advance(1.0f);
    EXPECT_TRUE(Shown(group));
}

TEST_F(MenuTest, TheReviveOfferCountsDownFiveToOneAndClosesAtSixSeconds) {
    BootAndStart();
    // Without a loaded advert there is no offer, and the strike would simply end the run.
    ASSERT_TRUE(Coins().IsRewardedAdReady());
    ASSERT_TRUE(StrikeStarts());
    ASSERT_TRUE(Menu().resTimerActive);
    EXPECT_TRUE(Menu().ressedOnce);
    EXPECT_TRUE(Shown(Menu().watchAdToResPopup));
    EXPECT_EQ(TimeScale(), 0.0f);
    // Timed from the manager's own start value, as the offer opened somewhere inside the wait
    // above.
    const double opened = Menu().resCooldownStartTime;
    std::vector<std::string> shown;
    while (Menu().resTimerActive && engine::Time::UnscaledTimeExact() - opened < 8.0) {
        // The label is read before the step, so the one showing as the offer opens is recorded
        // too.
        if (shown.empty() || shown.back() != Menu().resCooldown->text) shown.push_back(Menu().resCooldown->text);
        EXPECT_EQ(TimeScale(), 0.0f);
        // The killing blow is held back, not yet decided: the run still counts as going while the
        // offer is open.
        EXPECT_EQ(Scene().currentState, SceneManager::State::gameStarted);
        h->Step();
    }
    // Six labels of one second each: "6" from 0 to 1 s, down to "1" from 5 to 6 s, when the offer
    // closes by itself.
    EXPECT_EQ(shown, (std::vector<std::string>{"6", "5", "4", "3", "2", "1"}));
    EXPECT_NEAR(engine::Time::UnscaledTimeExact() - opened, 6.0, 0.02);
    EXPECT_FALSE(Shown(Menu().watchAdToResPopup));
    EXPECT_EQ(TimeScale(), 1.0f);
    // Declined: the strike goes on and ends the run.
    EXPECT_TRUE(h->AdvanceUntil([this] { return Scene().currentState == SceneManager::State::gameOver; }, 5.0f));
}

TEST_F(MenuTest, OneOfferPerRunAndANewRunOffersAgain) {
    BootAndStart();
    ASSERT_TRUE(Coins().IsRewardedAdReady());
    ASSERT_TRUE(StrikeStarts());
    ASSERT_TRUE(Menu().resTimerActive);
    // Calls the advert's completion directly, with true for watched to the end, so no advert has
    // to play.
    Menu().OnAdComplete(true); // watched: revived
    EXPECT_FALSE(Menu().resTimerActive);
    EXPECT_EQ(TimeScale(), 1.0f);
    // Gives the interrupted strike time to finish. The run still going afterwards shows that the
    // revive cancelled it and not merely delayed it.
    h->Advance(1.0f);
    EXPECT_EQ(Scene().currentState, SceneManager::State::gameStarted);
    EXPECT_TRUE(Scene().inputStarted);

    // The spawner is back on: the next enemy that arrives ends the run, without an offer.
    Place(-1, 0.3f);
    bool offered = false;
    // The offer is looked for at every check of the wait and remembered, since by the time the run
    // is over its timer would no longer show that it had been open.
    ASSERT_TRUE(h->AdvanceUntil([&] {
        offered = offered || Menu().resTimerActive;
        return Scene().currentState == SceneManager::State::gameOver;
    }, 30.0f));
    EXPECT_FALSE(offered) << "a second killing strike in the same run makes no offer";

    h->Advance(2.0f);
    Scene().StartGame();
    EXPECT_FALSE(Menu().ressedOnce);
    // With the spawner paused and the field cleared, the enemy placed by StrikeStarts is the one
    // that strikes.
    Npcs().paused = true;
    h->Advance(0.6f);
    ASSERT_TRUE(h->ClearEnemies());
    ASSERT_TRUE(StrikeStarts());
    EXPECT_TRUE(Menu().resTimerActive);
}

TEST_F(MenuTest, NoOfferWithoutAReadyAdvertOrWithAdvertsOff) {
    BootAndStart();
    h->GetEngine().Adverts().Discard(engine::AdvertFormat::rewarded);
    ASSERT_FALSE(Coins().IsRewardedAdReady());
    ASSERT_TRUE(StrikeStarts());
    EXPECT_FALSE(Menu().resTimerActive);
    // The once-per-run flag is used up by an offer being made, not by a killing strike alone.
    EXPECT_FALSE(Menu().ressedOnce);

    h->Advance(2.0f);
    Coins().adsDisabled = true;
    Scene().StartGame();
    Npcs().paused = true;
    h->Advance(0.6f);
    // With an advert ready again, only adsDisabled can explain the missing offer below.
    ASSERT_TRUE(Coins().IsRewardedAdReady()); // the next run loads one again
    ASSERT_TRUE(h->ClearEnemies());
    ASSERT_TRUE(StrikeStarts());
    EXPECT_FALSE(Menu().resTimerActive);
}

TEST_F(MenuTest, WatchingWithoutAReadyAdvertClosesTheOffer) {
    BootAndStart();
    ASSERT_TRUE(Coins().IsRewardedAdReady());
    ASSERT_TRUE(StrikeStarts());
    // Discarded after the offer has opened, so the advert is gone at the moment the player asks
    // for it.
    h->GetEngine().Adverts().Discard(engine::AdvertFormat::rewarded);
    Menu().WatchAdToResurrectPressed();
    EXPECT_FALSE(Menu().resTimerActive);
    EXPECT_FALSE(Shown(Menu().watchAdToResPopup));
    // The game must not stay frozen when there is nothing to show; time runs again and the strike
    // can go on.
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(MenuTest, AMirroredSwitchShowsAndStoresItsParentsState) {
    BootAndStart();
    Menu().Pause(); // the pause menu holds the mirrors
    h->Advance(0.6f);
    MenuToggle* sound = Menu().soundToggle;
    ASSERT_NE(sound, nullptr);
    MenuToggle* mirror = PauseMenuSwitch("Sound");
    ASSERT_NE(mirror, nullptr);
    // The link to the parent is set up in the scene; without it the mirror would be a separate
    // switch.
    ASSERT_EQ(mirror->parentToggle, sound);
    EXPECT_TRUE(sound->isOn);
    mirror->OnToggle();
    h->Step();
    // Toggling the mirror changes its parent, and the parent's state is what gets stored and shown
    // by both.
    EXPECT_FALSE(sound->isOn);
    EXPECT_FALSE(mirror->isOn);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(h->Store().GetInt(MenuManager::SoundToggleKey, -1), 0);
    sound->OnToggle();
    h->Step();
    EXPECT_TRUE(mirror->isOn) << "the mirror copies its parent every frame";
    EXPECT_EQ(h->Store().GetInt(MenuManager::SoundToggleKey, -1), 1);
    // Two presses within one frame have to cancel out (on, off, on) without waiting for the
    // mirror's copy in between.
    mirror->OnToggle();
    mirror->OnToggle();
    h->Step();
    EXPECT_TRUE(sound->isOn);
    EXPECT_EQ(mirror->stateText->text, "ON");
}

TEST_F(MenuTest, SwitchesSurviveARestartAndAStrangeStoredValueReadsAsTheDefault) {
    h = std::make_unique<rrtest::Harness>(1);
    h->SetReturningPlayer();
    // 7 is neither 0 nor 1 and reads as on. The weather's 0 beside it is a valid value and must be
    // kept as off.
    h->Store().SetInt(MenuManager::MusicToggleKey, 7);
    h->Store().SetInt(MenuManager::WeatherToggleKey, 0);
    h->Boot();
    h->Step();
    EXPECT_TRUE(Menu().musicToggle->isOn);
    EXPECT_FALSE(Menu().weatherToggle->isOn);
    Menu().bloodToggle->OnToggle();
    h->Step(2);
    EXPECT_FALSE(Npcs().BloodOn()) << "the blood switch is the enemies' blood setting";

    // Shutdown and Boot on the same harness keep its store, so what returns here was really saved
    // and not just left in memory.
    h->Shutdown();
    h->Boot();
    h->Step();
    EXPECT_FALSE(Menu().bloodToggle->isOn);
    EXPECT_FALSE(Npcs().BloodOn());
    EXPECT_FALSE(Menu().weatherToggle->isOn);
    // The sound switch was never touched, so this is its default.
    EXPECT_TRUE(Menu().soundToggle->isOn);
}

TEST_F(MenuTest, TabsFadeInTurnAndTheBlurGrowsBehindTheOpenMenu) {
    Boot();
    engine::BlurEffect* blur = Menu().blur;
    ASSERT_NE(blur, nullptr);
    // The checks below index the panels directly, so the number has to be right before they run.
    ASSERT_EQ(Menu().panels.size(), 3u);
    EXPECT_FALSE(blur->Enabled());
    Menu().Open();
    h->Step();
    EXPECT_TRUE(blur->Enabled());
    h->Advance(0.25f);
    // Half the full size of 10 after about a quarter of a second: the blur grows by some 20 per
    // second and is complete in half a second.
    EXPECT_NEAR(blur->blurSize, 5.0f, 0.5f);
    h->Advance(1.0f);
    // Well past that half second, so the size must have stopped at 10.
    EXPECT_FLOAT_EQ(blur->blurSize, 10.0f);
    EXPECT_TRUE(Shown(Menu().panels[0]->canvasGroup));
    EXPECT_FALSE(Shown(Menu().panels[1]->canvasGroup));
    EXPECT_FLOAT_EQ(Menu().panels[0]->titleText->color.a, 1.0f);

    Menu().ChangePanel(1);
    h->Advance(1.0f);
    EXPECT_EQ(Menu().currentPanelIndex, 1);
    EXPECT_FALSE(Shown(Menu().panels[0]->canvasGroup));
    EXPECT_TRUE(Shown(Menu().panels[1]->canvasGroup));
    // The title of a closed tab is dimmed and not hidden, so that it can still be seen and chosen;
    // only the tab's content goes away.
    EXPECT_NEAR(Menu().panels[0]->titleText->color.a, Korvan::MenuItemPanel::ClosedTitleAlpha, 1e-4f);
    EXPECT_FLOAT_EQ(Menu().panels[1]->titleText->color.a, 1.0f);
    EXPECT_TRUE(Shown(h->GetScene().Find("MenuCanvas/Menu/Panel/Content/Statistics/Statistics")));

    Menu().Close();
    h->Advance(0.3f);
    // Closing runs the same way back: after 0.3 s about 4 of the 10 are left, so the effect must
    // still be on to draw the fade.
    EXPECT_TRUE(blur->Enabled());
    EXPECT_LT(blur->blurSize, 5.0f);
    h->Advance(0.4f);
    // 0.7 s in all is past the half second of fading. At size 0 the effect is switched off, not
    // left running with nothing to blur.
    EXPECT_FALSE(blur->Enabled());
    EXPECT_FALSE(Shown(Menu().menuCanvas));
}

TEST_F(MenuTest, TheBossBarEasesTowardsItsShareOfFourHundred) {
    BootAndStart();
    // Shown as in a belt exam's fight (the item manager fades the display by the run's kind).
    Korvan::ItemManager::instance->bossInfoCanvas = nullptr;
    Menu().bossNameText->Object().Parent()->SetActive(true);
    Menu().UpdateBossName("Kuro");
    // The type of the argument chooses what is updated: the whole number 3 sets the
    // remaining-health text, while the float in the next call sets the bar's share and leaves that
    // text alone.
    Menu().UpdateBossHp(3);
    Menu().UpdateBossHp(0.75f);
    h->Advance(3.0f);
    const auto* rect = Menu().bossHpBar->Object().GetComponent<engine::RectTransform>();
    // 0.75 of 400 is 300. The bar eases towards its target and may stop just short of it, hence
    // the tolerance of 1 after 3 s.
    EXPECT_NEAR(rect->sizeDelta.x, 300.0f, 1.0f);
    // Only the width follows the health; the height keeps its value.
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 3.0f);
    EXPECT_EQ(Menu().bossNameText->text, "Kuro");
    EXPECT_EQ(Menu().bossRemainingHealthText->text, "3");
}

TEST_F(MenuTest, VersionAndDeviceLabels) {
    Boot();
    // rfind with start position 0 can match only at the very beginning, so this tests the prefix
    // and leaves the version number after it free to change.
    EXPECT_EQ(Menu().versionText->text.rfind("Ronin Rush : Night Sentinel v", 0), 0u);
    EXPECT_EQ(Menu().deviceIdText->text.rfind("deviceId: ", 0), 0u);
    // The prefix check alone would accept an empty id, so the text also has to be longer than the
    // prefix.
    EXPECT_GT(Menu().deviceIdText->text.size(), std::string("deviceId: ").size());
}

} // namespace
