// The sound cues through the shipped scene: the background music made once and mixed at 0.25
// per second, the switches, the gong rule, and the cues that pick their event.
#include <gtest/gtest.h>

#include "testing/FightFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "game/core/AudioManager.h"
#include "game/core/MenuManager.h"
#include "game/core/MenuToggle.h"
#include "game/localization/LanguageManager.h"
#include "game/scenery/WeatherManager.h"
#include "game/services/MonetizationManager.h"

namespace fighttest {
namespace {

using Korvan::AudioManager;

// Boots the real scene, drives the audio manager through runs, switches and direct cue calls, and
// reads the outcome in two places: the recording backend for one-shots and instances, and the
// "Music" and "Rain" parameters of the static background event for levels. Audio() dereferences
// the singleton unchecked, so a test boots before using it. One-shots show in the recorder as soon
// as the cue is called, while levels move only as frames advance. Where a run's opening gong would
// spoil a count, the test calls Forget() first.
class AudioCueTest : public FightTest {
protected:
    AudioManager& Audio() { return *AudioManager::instance; }
    engine::SilentAudioBackend& Played() { return *h->GetEngine().Audio().Recorder(); }
    float Music() { return AudioManager::bgEvent.GetParameter("Music"); }
    float Rain() { return AudioManager::bgEvent.GetParameter("Rain"); }
    int Gongs() { return Played().Count(Audio().startGongSound); }
    // Adds a weather manager only if the scene has none, and steps once so that the value is
    // written to a manager that has already been through a frame. Only the weather is set here;
    // the rain level follows in later frames, so callers advance before reading it.
    void SetRaining(bool raining) {
        if (!Korvan::WeatherManager::instance) h->GetScene().CreateObject("Weather").AddComponent<Korvan::WeatherManager>();
        h->Step();
        Korvan::WeatherManager::instance->activeWeather = raining ? Korvan::WeatherManager::Rain : Korvan::WeatherManager::Clear;
    }
};

TEST_F(AudioCueTest, TheShippedBankHasEveryEventTheSceneNames) {
    // The capture must exist before the boot, or warnings logged while the scene starts would be
    // missed.
    engine::LogCapture log;
    BootReturning();
    h->Step();
    const engine::AudioEngine& audio = h->GetEngine().Audio();
    ASSERT_TRUE(audio.HasBank());
    for (const std::string* name :
         {&Audio().backgroundSound, &Audio().fistHitSound, &Audio().fistMissSound, &Audio().swordHitSound,
          &Audio().swordMissSound, &Audio().coinCollectSound, &Audio().startGongSound, &Audio().thunderSound,
          &Audio().startFatalitySound, &Audio().endFatalitySound, &Audio().startingSound, &Audio().gotItemBeltSound,
          &Audio().gotItemCoinSound, &Audio().gotItemItemSound, &Audio().missionCompletedSound, &Audio().itemScrollSound,
          &Audio().tapSound})
        EXPECT_TRUE(audio.HasEvent(*name)) << *name;
    EXPECT_FALSE(log.Contains(engine::Log::Level::Warning, "[AudioManager]"));
    EXPECT_EQ(Played().PlayingInstances(Audio().backgroundSound), 1);
}

TEST_F(AudioCueTest, TheMusicSwellsToFullInARunAndSinksToHalfAfterItAtAQuarterPerSecond) {
    BootReturning();
    // The extra 0.2 s goes past the moment the target is reached, so the exact comparison also
    // shows that the level stops there instead of overshooting.
    h->Advance(2.2f);
    EXPECT_FLOAT_EQ(Music(), 0.5f); // from 0 to the menu's half in 2 s
    Scene().StartGame();
    h->Advance(1.0f);
    // One second at 0.25 lifts 0.5 to 0.75; the tolerance allows for time passing in whole frames.
    EXPECT_NEAR(Music(), 0.75f, 0.01f);
    h->Advance(1.1f);
    EXPECT_FLOAT_EQ(Music(), 1.0f);
    // The end of the run sets the target back to half, so the same path is walked downwards: 1.0,
    // 0.75, 0.5.
    Scene().GameOver(true);
    h->Advance(1.0f);
    EXPECT_NEAR(Music(), 0.75f, 0.01f);
    h->Advance(1.1f);
    EXPECT_FLOAT_EQ(Music(), 0.5f);
}

TEST_F(AudioCueTest, TheSoundSwitchMutesEveryCueAndTheRainButNotTheMusic) {
    BootReturning();
    SetRaining(true);
    h->Advance(2.2f);
    EXPECT_FLOAT_EQ(Rain(), 0.5f); // the rain follows the music level
    Scene().StartGame();
    h->Step();
    Audio().soundToggle->OnToggle();
    // The wait is for the hidden level: the rain reads 0 while muted, but the level under it
    // climbs from 0.5 to 1.0 in 2 s. The check after switching back on depends on that.
    h->Advance(2.5f);
    // Drops the gong that StartGame played while the sound was still on; it would otherwise count
    // below.
    Played().Forget();
    Audio().HitSound(true, false, false);
    Audio().CoinCollectSound();
    Audio().ThunderSound();
    Audio().MissionCompletedSound();
    Audio().GotItemBeltSound();
    Audio().TapSound();
    Scene().GameOver(true); // the gong too
    h->Step();
    EXPECT_EQ(Played().TotalOneShots(), 0);
    EXPECT_FLOAT_EQ(Rain(), 0.0f);
    // GameOver has turned the target to half, but a single frame at 0.25 per second takes off very
    // little, so the music is still close to full.
    EXPECT_GT(Music(), 0.9f);

    Audio().soundToggle->OnToggle();
    h->Step();
    EXPECT_GT(Rain(), 0.9f); // back at once, at the level it kept moving to
    SetRaining(false);
    h->Advance(1.0f);
    // A second of sinking takes the rain from just under 1 to about 0.75.
    EXPECT_LT(Rain(), 0.8f);
}

TEST_F(AudioCueTest, TheMusicSwitchZeroesTheMusicEveryFrameAndRestoresItsLevelAtOnce) {
    BootReturning();
    h->Advance(1.0f);
    Audio().musicToggle->OnToggle();
    // Checked frame by frame because the level goes on moving underneath; a single write of zero
    // would be undone by the next frame's mixing.
    for (int i = 0; i < 30; ++i) {
        h->Step();
        ASSERT_EQ(Music(), 0.0f);
    }
    // With the second before the switch this makes at least the 2 s needed to climb from 0 to 0.5,
    // so the level is complete when the music returns.
    h->Advance(1.0f);
    Audio().musicToggle->OnToggle();
    h->Step();
    EXPECT_FLOAT_EQ(Music(), 0.5f);
    // The cues are the sound switch's business.
    Audio().StartGongSound();
    EXPECT_EQ(Gongs(), 1);
}

TEST_F(AudioCueTest, TheFirstRunAfterTheFirstLaunchStartsWithoutAGongAndEveryOtherStartAndEndHasOne) {
    // A new harness without any player record is a first launch. The later BootReturning is the
    // contrasting case.
    h = std::make_unique<rrtest::Harness>();
    h->Boot();
    h->Step();
    EXPECT_EQ(Played().Count(Audio().startingSound), 1);
    // Nothing here calls StartGame: on a first launch the run begins by itself, within 5 s.
    ASSERT_TRUE(h->AdvanceUntil([this] { return Scene().gameStarted; }, 5.0f));
    EXPECT_EQ(Gongs(), 0);
    Scene().GameOver(true);
    // No step is needed before counting, as GameOver plays the gong within the call.
    EXPECT_EQ(Gongs(), 1);
    h->Advance(1.0f);
    Scene().StartGame();
    EXPECT_EQ(Gongs(), 2);

    BootReturning();
    h->Advance(1.0f);
    EXPECT_EQ(Played().Count(Audio().startingSound), 0);
    Scene().StartGame();
    // The reboot brought a fresh recorder, so the count is 1 and not 3.
    EXPECT_EQ(Gongs(), 1);
}

TEST_F(AudioCueTest, TheWelcomeIgnoresTheSoundSwitch) {
    h = std::make_unique<rrtest::Harness>();
    h->SetPlayerRecord(R"({"firstStart":true})"); // a first launch on a store that already holds the switch
    h->Store().SetInt(Korvan::MenuManager::SoundToggleKey, 0);
    h->Boot();
    h->Step(2);
    EXPECT_EQ(Played().Count(Audio().startingSound), 1);
    // Shows that the stored 0 was really read, so the welcome above sounded in spite of the switch
    // and not because it was ignored at load.
    EXPECT_EQ(Audio().soundMultiplier, 0.0f);
}

TEST_F(AudioCueTest, StoredSwitchesThatAreNeitherZeroNorOneReadAsOn) {
    h = std::make_unique<rrtest::Harness>();
    h->SetReturningPlayer();
    h->Store().SetInt(Korvan::MenuManager::SoundToggleKey, 7);
    h->Store().SetInt(Korvan::MenuManager::MusicToggleKey, -1);
    h->Boot();
    h->Advance(1.0f);
    EXPECT_EQ(Audio().soundMultiplier, 1.0f);
    // One second of rising gives about 0.25; a switch read as off would hold the music at 0.
    EXPECT_GT(Music(), 0.2f);
    Audio().CoinCollectSound();
    EXPECT_EQ(Played().Count(Audio().coinCollectSound), 1);
}

// The expected event is a pointer to member, so the table can be built before an AudioManager
// exists; the test applies it to the live instance and gets that instance's event name.
struct StrikeCase {
    const char* name;
    bool isFist, isMiss, isCoin;
    std::string AudioManager::* event;
};

class StrikeSoundTest : public AudioCueTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeSoundTest, AStrikePlaysTheEventOfItsWeaponKindAndOutcome) {
    StartQuietRun();
    // Removes the run's opening gong, so that the strike is the only one-shot left.
    Played().Forget();
    Audio().HitSound(GetParam().isFist, GetParam().isMiss, GetParam().isCoin);
    ASSERT_EQ(Played().TotalOneShots(), 1);
    EXPECT_EQ(Played().Recent().back().event, Audio().*GetParam().event);
}

// The coin rows have isMiss false and still expect the miss sound: the coin flag alone is enough
// to choose it.
INSTANTIATE_TEST_SUITE_P(Cases, StrikeSoundTest,
                         ::testing::Values(StrikeCase{"FistHit", true, false, false, &AudioManager::fistHitSound},
                                           StrikeCase{"FistMiss", true, true, false, &AudioManager::fistMissSound},
                                           StrikeCase{"FistAtACoin", true, false, true, &AudioManager::fistMissSound},
                                           StrikeCase{"BladeHit", false, false, false, &AudioManager::swordHitSound},
                                           StrikeCase{"BladeMiss", false, true, false, &AudioManager::swordMissSound},
                                           StrikeCase{"BladeAtACoin", false, false, true, &AudioManager::swordMissSound}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AudioCueTest, StrikesAndThunderAreSilentWhenNoRunIsGoing) {
    BootReturning();
    h->Advance(1.0f);
    Played().Forget();
    Audio().HitSound(true, false, false);
    Audio().ThunderSound();
    EXPECT_EQ(Played().TotalOneShots(), 0);
    // The coin cue is not tied to a run. Its single one-shot shows that sound is on, so the
    // silence before it comes from the run check.
    Audio().CoinCollectSound();
    EXPECT_EQ(Played().TotalOneShots(), 1);
}

TEST_F(AudioCueTest, ALanguageReloadNeitherRestartsNorDoublesTheMusicAndKeepsItsLevel) {
    BootReturning();
    h->Advance(2.5f);
    // A copy of the event handle taken before the reload. If it still plays afterwards, the old
    // instance was kept and not replaced by a new one.
    const engine::EventInstance before = AudioManager::bgEvent;
    ASSERT_FLOAT_EQ(Music(), 0.5f);
    Korvan::LanguageManager::instance->ChangeLanguage(Korvan::LanguageManager::IndexOf("german"));
    h->Step(2);
    // Proves that the language change did load the scene a second time; without that the checks
    // below would say nothing.
    ASSERT_EQ(h->GetEngine().LoadCount(), 2);
    EXPECT_EQ(Played().Instances().size(), 1u);
    EXPECT_EQ(Played().PlayingInstances(Audio().backgroundSound), 1);
    EXPECT_TRUE(before.IsPlaying());
    // Music restarted from 0 could not be back at 0.5 after two frames.
    EXPECT_FLOAT_EQ(Music(), 0.5f);
}

TEST_F(AudioCueTest, AKillingStrikePlaysItsStartThenItsFinalBlowThenTheGong) {
    StartQuietRun();
    // No revive offer (it would freeze the strike): adverts off.
    Korvan::MonetizationManager::instance->adsDisabled = true;
    Played().Forget();
    // At 0.3 units and with speed 0 the enemy is already close enough to begin its killing strike
    // in the next frame.
    Place(1, 0.3f, 0.0f);
    h->Step();
    EXPECT_EQ(Played().Count(Audio().startFatalitySound), 1);
    ASSERT_TRUE(h->AdvanceUntil([this] { return Scene().currentState == SceneManager::State::gameOver; }, 3.0f));
    std::vector<std::string> order;
    for (const auto& played : Played().Recent()) order.push_back(played.event);
    // The whole list is compared, so an extra one-shot fails the test as surely as a wrong order.
    EXPECT_EQ(order, (std::vector<std::string>{Audio().startFatalitySound, Audio().endFatalitySound, Audio().startGongSound}));
}

} // namespace
} // namespace fighttest
