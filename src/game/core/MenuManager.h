#pragma once
// The in-game menu: the menu canvas with its tabs and the blur behind it, the pause button,
// pause menu and the 3-2-1 resume countdown, the revive offer shown while an enemy's killing
// strike is frozen, the boss health bar of story opponents, and the version and device labels.
// Everything here runs on unscaled time: the menus are used while the game is frozen.
//
// Scene references are borrowed for the life of the scene; any may be left unset.
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/core/MenuToggle.h"

namespace engine {
class BlurEffect;
class Button;
class CanvasGroup;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace Korvan {

class MenuItemPanel;

class MenuManager : public engine::Singleton<MenuManager> {
public:
    // Fade speed of the canvases (alpha per unscaled second).
    static constexpr float FadeSpeed = 2.0f;
    static constexpr float CountdownSeconds = 3.0f;
    static constexpr float ReviveSeconds = 6.0f;
    static constexpr float BossBarWidth = 400.0f;
    static constexpr float BossBarHeight = 3.0f;
    // Blur size per unscaled second, and the size it grows to.
    static constexpr float BlurSpeed = 20.0f;
    static constexpr float BlurMaxSize = 10.0f;
    // Rewarded placement of the revive advert.
    static constexpr int ReviveRewardedType = 2;
    // Storage keys of the switches (scene data).
    static constexpr const char* SoundToggleKey = "soundOn";
    static constexpr const char* MusicToggleKey = "musicOn";
    static constexpr const char* BloodToggleKey = "bloodOn";
    static constexpr const char* WeatherToggleKey = "weatherOn";

    // The menus' state, set here unless a comment says otherwise.
    bool isOpen = false;     // the menu is open
    bool isPaused = false;   // the game is paused (time scale 0)
    bool isCounting = false; // the resume countdown runs
    float pauseEndTime = 0.0f; // unscaled time the resume countdown started
    int currentPanelIndex = 0; // the menu's tab
    std::vector<MenuItemPanel*> panels; // the tabs (scene references)
    float bossHpBarPercentage = 0.0f; // 0 to 1; set by the exam's opponent as it takes hits
    bool ressedOnce = false; // this run was revived already; cleared by SceneManager::StartGame
    bool resTimerActive = false; // the revive offer counts down
    float resCooldownStartTime = 0.0f; // unscaled time the revive offer opened

    // Scene references.
    engine::CanvasGroup* menuCanvas = nullptr;
    engine::CanvasGroup* pauseMenuCanvasGroup = nullptr;
    engine::CanvasGroup* pauseButtonCanvasGroup = nullptr;
    engine::CanvasGroup* watchAdToResPopup = nullptr;
    engine::BlurEffect* blur = nullptr;
    engine::Text* pauseCountdownText = nullptr;
    engine::SceneObject* continueButton = nullptr;
    engine::Text* resCooldown = nullptr;
    engine::Text* bossNameText = nullptr;
    engine::Text* bossRemainingHealthText = nullptr;
    engine::Image* bossHpBar = nullptr;
    engine::Text* versionText = nullptr;
    engine::Text* deviceIdText = nullptr;
    // The switches of the settings tab (the scenery reads the weather one).
    MenuToggle* soundToggle = nullptr;
    MenuToggle* musicToggle = nullptr;
    MenuToggle* bloodToggle = nullptr;
    MenuToggle* weatherToggle = nullptr;

    void Open();
    void Close();
    void ChangePanel(int panelId);
    void Pause();
    void Unpause();
    void OnFatalityStart();
    void OpenWatchAdToResPopup();
    void CloseWatchAdToResurrectPopup();
    void WatchAdToResurrectPressed();
    void OnAdComplete(bool watched);
    void UpdateBossHp(float hpPercentage);
    void UpdateBossHp(int remainingHp);
    void UpdateBossName(const std::string& name);

    // A run is going in which the pause button shows: endless, or a belt exam whose scripted
    // introduction is over (and no revive offer is up).
    bool PauseAllowed() const;
    // PauseAllowed, and the button itself is switched on (it is not during the tutorial): the
    // keys and losing focus pause only then.
    bool PauseButtonVisible() const;
    // Escape, P and a controller's Start: close the menu, else resume, else pause.
    void OnPauseKey();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    void UpdateReviveCountdown(float now);
    void UpdateBossBar();
    void UpdateFades();
    void UpdatePanelsAndBlur();
    void UpdateResumeCountdown(float now);
    void PauseIfRunning();

    int shownCountdown = -1;
    int shownReviveSeconds = -1;
};

} // namespace Korvan
