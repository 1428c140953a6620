#include "game/core/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/MenuToggle.h"
#include "game/core/SceneManager.h"
#include "game/scenery/WeatherManager.h"

namespace Korvan {
namespace {


float StepTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

} // namespace

bool AudioManager::SwitchOn(const MenuToggle* toggle) const {
    if (!toggle) return true;
    if (toggle->HasStarted()) return toggle->isOn;
    // A switch on a page that was never shown has not read the store yet; the stored state is
    // its state (every flip is stored at once).
    const int stored = GetEngine().Store().GetInt(toggle->storageKey, -1);
    return stored == 1 || (stored != 0 && toggle->startingState);
}

void AudioManager::Awake() {
    // Once per process: a scene reload finds the bank loaded and keeps its instances.
    GetEngine().Audio().LoadBank(BankPath);
}

void AudioManager::Start() {
    engine::AudioEngine& audio = GetEngine().Audio();
    // The handle is only invalid here when the audio engine itself is new (a new engine in the
    // same process, as tests make), so the game creates the background exactly once.
    if (!bgMusicStarted || !bgEvent.IsValid()) {
        bgEvent = audio.CreateInstance(backgroundSound);
        bgEvent.Start();
        bgMusicStarted = true;
        if (!bgEvent.IsValid() && audio.HasBank())
            engine::Log::Warning("[AudioManager] the sound bank has no event \"" + backgroundSound + "\"");
    } else {
        // After a reload the mix carries on from where it was instead of dropping to silence.
        if (SwitchOn(musicToggle)) currentMusicParameter = bgEvent.GetParameter("Music");
        if (SwitchOn(soundToggle)) currentRainParameter = bgEvent.GetParameter("Rain");
    }
    if (audio.HasBank()) {
        for (const std::string* name : {&fistHitSound, &fistMissSound, &swordHitSound, &swordMissSound, &coinCollectSound,
                                        &startGongSound, &thunderSound, &startFatalitySound, &endFatalitySound,
                                        &startingSound, &gotItemBeltSound, &gotItemCoinSound, &gotItemItemSound,
                                        &missionCompletedSound, &itemScrollSound, &tapSound})
            if (!name->empty() && !audio.HasEvent(*name))
                engine::Log::Warning("[AudioManager] the sound bank has no event \"" + *name + "\"");
    }
    if (SceneManager::instance && SceneManager::instance->firstStart) {
        // The welcome plays whatever the sound switch says.
        audio.PlayOneShot(startingSound);
        targetMusicParameter = RunMusicLevel;
    } else {
        targetMusicParameter = MenuMusicLevel;
    }
}

void AudioManager::Update() {
    soundMultiplier = SwitchOn(soundToggle) ? 1.0f : 0.0f;
    musicMultiplier = SwitchOn(musicToggle) ? 1.0f : 0.0f;
    targetRainParameter = WeatherManager::ActiveWeather() == WeatherManager::Rain ? targetMusicParameter : 0.0f;
    const float step = ParameterSpeed * engine::Time::DeltaTime();
    currentMusicParameter = StepTowards(currentMusicParameter, targetMusicParameter, step);
    bgEvent.SetParameter("Music", currentMusicParameter * musicMultiplier);
    currentRainParameter = StepTowards(currentRainParameter, targetRainParameter, step);
    bgEvent.SetParameter("Rain", currentRainParameter * soundMultiplier);
}

bool AudioManager::RunGoing() { return SceneManager::instance && SceneManager::instance->gameStarted; }

void AudioManager::PlayCue(const std::string& eventName) {
    if (soundMultiplier == 0.0f) return;
    GetEngine().Audio().PlayOneShot(eventName);
}

void AudioManager::HitSound(bool isFist, bool isMiss, bool isCoin) {
    if (soundMultiplier == 0.0f || !RunGoing()) return;
    const bool miss = isMiss || isCoin;
    if (isFist) PlayCue(miss ? fistMissSound : fistHitSound);
    else PlayCue(miss ? swordMissSound : swordHitSound);
}

void AudioManager::CoinCollectSound() { PlayCue(coinCollectSound); }
void AudioManager::StartGongSound() { PlayCue(startGongSound); }

void AudioManager::ThunderSound() {
    if (RunGoing()) PlayCue(thunderSound);
}

void AudioManager::StartFatalitySound() { PlayCue(startFatalitySound); }
void AudioManager::EndFatalitySound() { PlayCue(endFatalitySound); }
void AudioManager::GotItemCoinSound() { PlayCue(gotItemCoinSound); }
void AudioManager::GotItemItemSound() { PlayCue(gotItemItemSound); }
void AudioManager::GotItemBeltSound() { PlayCue(gotItemBeltSound); }
void AudioManager::MissionCompletedSound() { PlayCue(missionCompletedSound); }
void AudioManager::ItemScrollSound() { PlayCue(itemScrollSound); }
void AudioManager::TapSound() { PlayCue(tapSound); }

void AudioManager::OnGameStart() {
    targetMusicParameter = RunMusicLevel;
    // The first run after the very first launch starts without the gong.
    if (SceneManager::instance && SceneManager::instance->firstStart) {
        SceneManager::instance->firstStart = false;
    } else {
        StartGongSound();
    }
}

void AudioManager::OnGameOver() {
    targetMusicParameter = MenuMusicLevel;
    StartGongSound();
}

} // namespace Korvan
