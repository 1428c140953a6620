#pragma once
// Sound cues of the fight. This first form keeps the run cues' bookkeeping (the music target
// and the first-start flag); playing the events is filled by later work.
#include "engine/core/Singleton.h"

namespace Korvan {

class MenuToggle;

class AudioManager : public engine::Singleton<AudioManager> {
public:
    float targetMusicParameter = 0.0f;
    // The menu's sound and music switches (scene references).
    MenuToggle* soundToggle = nullptr;
    MenuToggle* musicToggle = nullptr;

    void HitSound(bool /*isFist*/, bool /*isMiss*/, bool /*isCoin*/) {}
    void CoinCollectSound() {}
    void MissionCompletedSound() {}
    void ItemScrollSound() {}
    void StartGongSound() {}
    void StartFatalitySound() {}
    void EndFatalitySound() {}
    void ThunderSound() {}
    void TapSound() {}
    void OnGameStart();
    void OnGameOver();
};

} // namespace Korvan
