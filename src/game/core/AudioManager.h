#pragma once
// Sound cues of the fight. This first form keeps the run cues' bookkeeping (the music target
// and the first-start flag); playing the events is filled by later work.
#include "engine/core/Component.h"

namespace Korvan {

class AudioManager : public engine::Component {
public:
    static inline AudioManager* instance = nullptr;

    float targetMusicParameter = 0.0f;

    void HitSound(bool /*isFist*/, bool /*isMiss*/, bool /*isCoin*/) {}
    void CoinCollectSound() {}
    void MissionCompletedSound() {}
    void StartGongSound() {}
    void StartFatalitySound() {}
    void EndFatalitySound() {}
    void OnGameStart();
    void OnGameOver();

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

} // namespace Korvan
