/*
 * Runs the menu, the pause and the revive offer: handlers set flags, and Update turns those flags
 * into fades, blur and countdowns each frame. Pause and the offer both stop the fight with a time
 * scale of 0, so their timing uses unscaled time. After a pause, UpdateResumeCountdown sets the
 * scale back to 1; after an offer, CloseWatchAdToResurrectPopup does, whether the time ran out or
 * OnAdComplete called it.
 */
#include "game/core/MenuManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Device.h"
#include "engine/ui/BlurEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Helpers.h"
#include "game/core/MenuItemPanel.h"
#include "game/core/SceneManager.h"
#include "game/missions/MissionManager.h"
#include "game/online/LeaderboardsManager.h"
#include "game/services/MonetizationManager.h"
#include "game/story/StoryManager.h"
#include "game/story/TutorialManager.h"

namespace Korvan {
namespace {

// Calls SetActive only on a real change, so it can be used freely; a null object is ignored.
void Show(engine::SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void Show(engine::Component* component, bool shown) {
    if (component) Show(&component->Object(), shown);
}

float Now() { return engine::Time::UnscaledTime(); }

} // namespace

void MenuManager::Awake() {
    isCounting = false;
    if (versionText) versionText->text = "Ronin Rush : Night Sentinel v" + engine::Device::AppVersion();
    if (deviceIdText) deviceIdText->text = "deviceId: " + engine::Device::UniqueIdentifier();
}

void MenuManager::Start() {
    // The settings page is hidden at start, and the fight reads these switches long before
    // anyone opens it.
    for (MenuToggle* toggle : {soundToggle, musicToggle, bloodToggle, weatherToggle})
        if (toggle) toggle->Load();
    currentPanelIndex = 0;
    // Clears every flag before opening the first page, so that exactly one page is open whatever
    // the scene had set.
    for (MenuItemPanel* panel : panels)
        if (panel) panel->isOpen = false;
    if (!panels.empty() && panels.front()) panels.front()->Open();
}

// Pausing needs a running fight. An endless run allows it at once, a story run only after its
// intro is completed.
bool MenuManager::PauseAllowed() const {
    const SceneManager* scene = SceneManager::instance;
    if (!scene || !scene->gameStarted || scene->currentState != SceneManager::State::gameStarted) return false;
    // The offer freezes the killing strike itself; a pause over it would resume the strike.
    if (resTimerActive) return false;
    return scene->isEndless || (StoryManager::instance && StoryManager::instance->introCompleted);
}

bool MenuManager::PauseButtonVisible() const {
    if (!PauseAllowed()) return false;
    const SceneManager* scene = SceneManager::instance;
    // A scene without a pause button object counts as showing it, so the key still works there.
    return !scene->pauseButton || scene->pauseButton->ActiveSelf();
}

// The key is read last, so a pause or resume it causes reaches the fades and countdowns in the
// next frame.
void MenuManager::Update() {
    const float now = Now();
    UpdateReviveCountdown(now);
    UpdateBossBar();
    UpdateFades();
    UpdatePanelsAndBlur();
    UpdateResumeCountdown(now);

    using Key = engine::Input::Key;
    if (engine::Input::KeyPressed(Key::Back) || engine::Input::KeyPressed(Key::P) ||
        engine::Input::PadPressed(engine::Input::PadButton::Start))
        OnPauseKey();
}

void MenuManager::UpdateReviveCountdown(float now) {
    if (!resTimerActive) return;
    // The time left is cut to whole seconds for display: 3.7 shows 3, and 0.4 shows 1 through the
    // lower limit below.
    const float left = std::max(resCooldownStartTime - now + ReviveSeconds, 0.0f);
    // The last second shows 1, not 0: the offer closes when the count would reach 0.
    const int shown = std::max(static_cast<int>(left), 1);
    // The text is rebuilt only when the number changes, not every frame.
    if (resCooldown && shown != shownReviveSeconds) {
        shownReviveSeconds = shown;
        resCooldown->text = std::to_string(shown);
    }
    if (left <= 0.0f) CloseWatchAdToResurrectPopup();
}

void MenuManager::UpdateBossBar() {
    // The bar moves only while the boss's name is visible in the scene.
    if (!bossNameText || !bossHpBar || !bossNameText->Object().ActiveInHierarchy()) return;
    engine::RectTransform* rect = bossHpBar->Object().GetComponent<engine::RectTransform>();
    if (!rect) return;
    // The value is a fraction despite its name: 0.5 aims at half of BossBarWidth.
    const float target = bossHpBarPercentage * BossBarWidth;
    // Scaled time makes the bar stand still during a pause. A frame of 0.02 seconds closes 4
    // percent of the remaining gap, and the clamp keeps a long frame from overshooting.
    const float t = engine::Mathf::Clamp(2.0f * engine::Time::DeltaTime(), 0.0f, 1.0f);
    const float width = rect->sizeDelta.x + (target - rect->sizeDelta.x) * t;
    rect->sizeDelta = {width, BossBarHeight};
}

void MenuManager::UpdateFades() {
    Helpers::UpdateCanvasVisibilty(menuCanvas, FadeSpeed, isOpen, true);
    // The last argument is false, so this fade leaves the group's interactable and blocksRaycasts
    // as they are.
    Helpers::UpdateCanvasVisibilty(pauseButtonCanvasGroup, FadeSpeed, PauseAllowed(), false);
    Helpers::UpdateCanvasVisibilty(pauseMenuCanvasGroup, FadeSpeed, isPaused, true);
}

void MenuManager::UpdatePanelsAndBlur() {
    const float step = BlurSpeed * engine::Time::UnscaledDeltaTime();
    if (isOpen) {
        // Pages fade only while the menu is open; once it closes they keep their state and vanish
        // with the menu's own group.
        for (MenuItemPanel* panel : panels) {
            if (!panel) continue;
            Helpers::UpdateCanvasVisibilty(panel->canvasGroup, FadeSpeed, panel->isOpen, true);
            panel->SetColor();
        }
        if (blur) {
            if (!blur->Enabled()) {
                // Starts from zero size so that the blur grows in, from the next frame on, instead
                // of jumping to an old value.
                blur->blurSize = 0.0f;
                blur->SetEnabled(true);
            } else {
                blur->blurSize = std::min(blur->blurSize + step, BlurMaxSize);
            }
        }
    } else if (blur && blur->Enabled() && !(LeaderboardsManager::instance && LeaderboardsManager::instance->isOpen)) {
        // Reached only when the leaderboard is closed too, so the blur stays while that screen
        // still needs it.
        blur->blurSize -= step;
        if (blur->blurSize <= 0.0f) {
            blur->blurSize = 0.0f;
            blur->SetEnabled(false);
        }
    }
}

void MenuManager::UpdateResumeCountdown(float now) {
    if (isPaused || !isCounting) return;
    // Half a second after the resume this gives 3, after 1.2 seconds 2, and from 3 seconds on 0,
    // which starts the fight again.
    const int n = 3 - static_cast<int>(std::trunc(now - pauseEndTime));
    if (n <= 0) {
        engine::Time::SetTimeScale(1.0f);
        Show(pauseCountdownText, false);
        isCounting = false;
        shownCountdown = -1;
        return;
    }
    if (pauseCountdownText && n != shownCountdown) {
        shownCountdown = n;
        pauseCountdownText->text = std::to_string(n);
    }
}

void MenuManager::Open() { isOpen = true; }

void MenuManager::Close() { isOpen = false; }

// An id outside the list changes nothing. The old page closes before the new one opens, so
// choosing the current page again leaves it open.
void MenuManager::ChangePanel(int panelId) {
    if (panelId < 0 || panelId >= static_cast<int>(panels.size())) return;
    if (currentPanelIndex >= 0 && currentPanelIndex < static_cast<int>(panels.size()) && panels[currentPanelIndex])
        panels[currentPanelIndex]->Close();
    currentPanelIndex = panelId;
    if (panels[panelId]) panels[panelId]->Open();
}

void MenuManager::Pause() {
    isPaused = true;
    // A pause during the resume countdown cancels it; otherwise the countdown could start the
    // fight under the pause menu.
    isCounting = false;
    Show(continueButton, true);
    Show(pauseCountdownText, false);
    shownCountdown = -1;
    if (MissionManager* missions = MissionManager::instance) {
        missions->missionFadeTime = 0.0;
        missions->SetColors(engine::Color::White(), -1);
    }
    engine::Time::SetTimeScale(0.0f);
}

// Leaves the time scale at 0. The fight moves again only when UpdateResumeCountdown has counted
// down from pauseEndTime.
void MenuManager::Unpause() {
    isPaused = false;
    isCounting = true;
    if (MissionManager* missions = MissionManager::instance) {
        missions->missionFadeTime = engine::Time::CurrentTimeExact() + CountdownSeconds;
        missions->SetColors(engine::Color::Black(), -1);
    }
    pauseEndTime = Now();
    Show(continueButton, false);
    Show(pauseCountdownText, true);
    // The first number shows in this very frame.
    shownCountdown = 3;
    if (pauseCountdownText) pauseCountdownText->text = "3";
}

// One press undoes one layer: it closes an open menu first, then ends a pause, and pauses only
// when neither applies.
void MenuManager::OnPauseKey() {
    if (isOpen) {
        Close();
    } else if (isPaused) {
        Unpause();
    } else if (PauseButtonVisible()) {
        Pause();
    }
}

// Losing focus and being paused by the system may both lead here; the isPaused test makes the
// second call do nothing.
void MenuManager::PauseIfRunning() {
    if (!isPaused && PauseButtonVisible()) Pause();
}

void MenuManager::OnApplicationPause(bool paused) {
    if (paused) PauseIfRunning();
}

void MenuManager::OnApplicationFocus(bool focused) {
    if (!focused) PauseIfRunning();
}

void MenuManager::OnFatalityStart() {
    const SceneManager* scene = SceneManager::instance;
    // Only a run's killing strike: the menus' demo fight can fell the fighter too.
    if (!scene || scene->currentState != SceneManager::State::gameStarted || !scene->isEndless || ressedOnce) return;
    const MonetizationManager* adverts = MonetizationManager::instance;
    // Leaves before ressedOnce is set, so a strike with no advert ready does not use up the single
    // offer.
    if (!adverts || adverts->adsDisabled || !adverts->IsRewardedAdReady()) return;
    resCooldownStartTime = Now();
    // Set when the offer is made, not when it is accepted, so letting it run out also spends it.
    ressedOnce = true;
    resTimerActive = true;
    OpenWatchAdToResPopup();
    engine::Time::SetTimeScale(0.0f);
}

void MenuManager::OpenWatchAdToResPopup() {
    // Kept equal to the text written below, so UpdateReviveCountdown writes again only when the
    // number drops.
    shownReviveSeconds = static_cast<int>(ReviveSeconds);
    if (resCooldown) resCooldown->text = std::to_string(shownReviveSeconds);
    if (watchAdToResPopup) {
        watchAdToResPopup->alpha = 1.0f;
        watchAdToResPopup->interactable = true;
        watchAdToResPopup->blocksRaycasts = true;
        Show(watchAdToResPopup, true);
    }
}

void MenuManager::CloseWatchAdToResurrectPopup() {
    resTimerActive = false;
    Show(watchAdToResPopup, false);
    engine::Time::SetTimeScale(1.0f);
}

void MenuManager::WatchAdToResurrectPressed() {
    // Stops the countdown first; otherwise it could run out during the advert, close the offer and
    // restart the fight.
    resTimerActive = false;
    MonetizationManager* adverts = MonetizationManager::instance;
    if (!adverts || !adverts->IsRewardedAdReady()) {
        // With no advert to show, the offer closes and the killing strike plays on.
        CloseWatchAdToResurrectPopup();
        return;
    }
    adverts->rewardedVideoType = ReviveRewardedType;
    adverts->ShowRewardedAd();
}

void MenuManager::OnAdComplete(bool watched) {
    // Closes the offer and restores the time scale whether or not the advert was watched; only a
    // watched one goes on to OnRevive.
    CloseWatchAdToResurrectPopup();
    if (watched && SceneManager::instance) SceneManager::instance->OnRevive();
}

// The argument's type picks the overload: 1.0f fills the bar, while 1 writes a remaining health of
// 1 as text. A double fits both equally and does not compile.
void MenuManager::UpdateBossHp(float hpPercentage) { bossHpBarPercentage = hpPercentage; }

void MenuManager::UpdateBossHp(int remainingHp) {
    if (bossRemainingHealthText) bossRemainingHealthText->text = std::to_string(remainingHp);
}

void MenuManager::UpdateBossName(const std::string& name) {
    if (bossNameText) bossNameText->text = name;
}

} // namespace Korvan
