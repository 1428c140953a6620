#include "game/core/AudioManager.h"

#include "game/core/SceneManager.h"

namespace Korvan {

void AudioManager::OnGameStart() {
    targetMusicParameter = 1.0f;
    // The first run after the very first launch starts without the gong.
    if (SceneManager::instance && SceneManager::instance->firstStart) {
        SceneManager::instance->firstStart = false;
    } else {
        StartGongSound();
    }
}

void AudioManager::OnGameOver() {
    targetMusicParameter = 0.5f;
    StartGongSound();
}

} // namespace Korvan
