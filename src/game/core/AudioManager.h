#pragma once
// The sound cues of the game and the background music. One operation per cue, called by the
// other managers at their moments; the background event lives for the whole process and two of
// its parameters are mixed here every frame: "Music" (0.5 on the menus, 1 in a run) and "Rain"
// (follows the music while it rains). The sound switch mutes every one-shot and the rain; the
// music switch mutes the music layer.
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Singleton.h"

namespace Korvan {

class MenuToggle;

class AudioManager : public engine::Singleton<AudioManager> {
public:
    // The background music, created from `backgroundSound` at the first scene start and kept
    // across scene reloads (a language change neither restarts nor doubles it).
    static inline engine::EventInstance bgEvent;
    static inline bool bgMusicStarted = false;

    // Parameters move towards their targets by at most this much per second of scaled time.
    static constexpr float ParameterSpeed = 0.25f;
    static constexpr float MenuMusicLevel = 0.5f;
    static constexpr float RunMusicLevel = 1.0f;
    static constexpr const char* BankPath = "Sounds/SoundBank";

    // Switches of the settings (wired by the scene; none counts as on).
    MenuToggle* soundToggle = nullptr;
    MenuToggle* musicToggle = nullptr;

    float soundMultiplier = 1.0f; // 0 mutes every one-shot and the rain
    float musicMultiplier = 1.0f; // 0 mutes the music layer
    float currentMusicParameter = 0.0f, targetMusicParameter = 0.0f;
    float currentRainParameter = 0.0f, targetRainParameter = 0.0f;

    // Event names in the sound bank (set in the scene).
    std::string backgroundSound, fistHitSound, fistMissSound, swordHitSound, swordMissSound, coinCollectSound,
        startGongSound, thunderSound, startFatalitySound, endFatalitySound, startingSound, gotItemBeltSound,
        gotItemCoinSound, gotItemItemSound, missionCompletedSound, itemScrollSound, tapSound;

    // One-shot cues: each plays its event once, and nothing while the sound switch is off.
    // A strike of the fighter, only while a run is going: fist or other weapon, hit or miss; a
    // strike at a coin plays the miss of its weapon kind.
    void HitSound(bool isFist, bool isMiss, bool isCoin);
    void CoinCollectSound();
    void StartGongSound();
    void ThunderSound(); // only while a run is going
    void StartFatalitySound();
    void EndFatalitySound();
    void GotItemCoinSound();
    void GotItemItemSound();
    void GotItemBeltSound();
    void MissionCompletedSound();
    void ItemScrollSound();
    void TapSound();

    // Run cues from the scene state machine.
    void OnGameStart();
    void OnGameOver();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool SwitchOn(const MenuToggle* toggle) const;
    void PlayCue(const std::string& eventName);
    static bool RunGoing();
};

} // namespace Korvan
