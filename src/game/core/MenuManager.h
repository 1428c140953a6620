#pragma once
// The in-game menu, pause, revive offer and boss bar. This first form holds the flags the fight
// reads and writes; the panels, pause and revive offer are filled by later work.
#include "engine/core/Singleton.h"

namespace Korvan {

class MenuManager : public engine::Singleton<MenuManager> {
public:
    bool isOpen = false;
    bool isPaused = false;
    bool ressedOnce = false;
    float bossHpBarPercentage = 0.0f;

    void Pause() {}
    void Unpause() {}
    void OnFatalityStart() {}
    void UpdateBossHp(int /*remainingHp*/) {}
    void UpdateBossHp(float hpPercentage) { bossHpBarPercentage = hpPercentage; }
};

// An on/off switch of the settings (sound, music, blood, weather); stored by later work.
class MenuToggle : public engine::Component {
public:
    bool startingState = true;
    bool isOn = true;
};

} // namespace Korvan
