#pragma once
// Sound cues of the fight. This first form keeps the run cues' bookkeeping (the music target
// and the first-start flag); playing the events is filled by later work.
#include "engine/core/Singleton.h"

namespace Korvan {

class AudioManager : public engine::Singleton<AudioManager> {
public:
    float targetMusicParameter = 0.0f;

    void HitSound(bool /*isFist*/, bool /*isMiss*/, bool /*isCoin*/) {}
    void CoinCollectSound() {}
    void MissionCompletedSound() {}
    void StartGongSound() {}
    void StartFatalitySound() {}
    void EndFatalitySound() {}
    void OnGameStart();
    void OnGameOver();
};

} // namespace Korvan
