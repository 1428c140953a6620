#include "game/core/BotDriver.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AdvertService.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MenuManager.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/missions/MissionManager.h"
#include "game/services/MonetizationManager.h"
#include "game/story/DialogManager.h"
#include "game/story/LevelStep.h"
#include "game/story/StoryManager.h"
#include "game/story/TutorialManager.h"

namespace Korvan {

void BotDriver::TapAt(float x, float y) {
    engine::Input::QueuePress({x, y});
    engine::Input::QueueRelease({x, y});
}

void BotDriver::Tap(engine::Button& button) {
    if (const auto* rect = button.Object().GetComponent<engine::RectTransform>()) {
        const engine::Vector2 p = rect->ScreenPosition();
        TapAt(p.x, p.y);
    }
}

void BotDriver::Start() { watchesAdverts = GetEngine().GetSettings().GetBool("botWatchesAdverts", true); }

bool BotDriver::TapIfShown(engine::SceneObject* object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    auto* button = object->GetComponent<engine::Button>();
    if (!button) return false;
    Tap(*button);
    return true;
}

bool BotDriver::TakeGameOverOffer() {
    const MonetizationManager* m = MonetizationManager::instance;
    if (!m) return false;
    if (TapIfShown(m->giftClaim)) return true;
    if (watchesAdverts && TapIfShown(m->watchButton)) return true;
    return TapIfShown(m->coinClaim);
}

void BotDriver::Update() {
    const SceneManager* scene = SceneManager::instance;
    if (!scene) return;
    const double now = engine::Time::UnscaledTimeExact();

    // An advert on screen is watched to its end and then closed, as a player would.
    engine::AdvertService& adverts = GetEngine().Adverts();
    if (adverts.Showing()) {
        // In a window the bot is the viewer; headless the service's own viewer ends it.
        if (!adverts.GetConfig().automaticViewer && adverts.SecondsLeft() <= 0.0) adverts.Close();
        menuSince = -1.0;
        return;
    }
    if (MonetizationManager::instance && MonetizationManager::instance->isShowingRewardedAd) return;
    // The revive offer: watched when the bot watches adverts, else left to run out.
    if (watchesAdverts && MenuManager::instance && MenuManager::instance->resTimerActive) {
        MenuManager::instance->WatchAdToResurrectPressed();
        return;
    }
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());

    // A won gift is looked at, then closed; until then the game cannot start.
    const bool giftShown = ItemManager::instance && ItemManager::instance->GotItemOpen();
    // A belt is handed over before the run ends: its panel is closed wherever it shows.
    const bool onMenu = giftShown || (!scene->gameStarted && (scene->currentState == SceneManager::State::trainArrived ||
                                                             scene->currentState == SceneManager::State::gameOver));
    const bool examFailed = !scene->isEndless && StoryManager::instance && !StoryManager::instance->levelCompleted;
    if (!onMenu) {
        menuSince = -1.0;
        if (scene->gameStarted) retryTried = false;
    } else if (menuSince < 0.0) {
        menuSince = now;
    } else if (now - menuSince >= menuDelay) {
        menuSince = now;
        if (giftShown) {
            if (giftCloseButton && giftCloseButton->Object().ActiveInHierarchy())
                Tap(*giftCloseButton);
            else
                ItemManager::instance->CloseGotItem();
        } else if (scene->currentState == SceneManager::State::gameOver && examFailed && !retryTried) {
            retryTried = true;
            RetryExam();
        } else if (scene->currentState == SceneManager::State::gameOver && TakeGameOverOffer()) {
            // One offer per look at the screen.
        } else if (playButton && playButton->Object().ActiveInHierarchy()) {
            SkipStuckMissions();
            Tap(*playButton);
        } else {
            SkipStuckMissions();
            SceneManager::instance->StartGame();
        }
    }

    UpdateSpeech(now);

    const TutorialManager* tutorial = TutorialManager::instance;
    const int prompted = tutorial ? tutorial->ShownTapSide() : 0;
    if (prompted == 0 || !scene->gameStarted) {
        promptSince = -1.0;
    } else if (promptSince < 0.0) {
        promptSince = now;
    } else if (now - promptSince >= promptDelay) {
        promptSince = -1.0;
        TapAt(prompted < 0 ? width * 0.25f : width * 0.75f, height * 0.5f);
    }
}

void BotDriver::UpdateSpeech(double now) {
    // A speech is read to its end, then tapped away.
    const StoryManager* story = StoryManager::instance;
    const DialogManager* dialog = DialogManager::instance;
    const bool waiting = story && dialog && !story->introCompleted &&
                         dynamic_cast<const LevelStep_Speech*>(story->currentStep.get()) && dialog->isOpen &&
                         dialog->charCount >= static_cast<int>(dialog->targetString.size()) - 1;
    if (!waiting) {
        speechSince = -1.0;
    } else if (speechSince < 0.0) {
        speechSince = now;
    } else if (now - speechSince >= promptDelay) {
        speechSince = -1.0;
        TapAt(static_cast<float>(engine::Screen::Width()) * 0.75f, static_cast<float>(engine::Screen::Height()) * 0.5f);
    }
}

void BotDriver::SkipStuckMissions() {
    MissionManager* missions = MissionManager::instance;
    if (!missions || !missions->HasMissions()) {
        watchedSet.clear();
        return;
    }
    std::vector<int> set;
    for (const Mission& mission : missions->missions) set.push_back(mission.type);
    if (set != watchedSet) {
        watchedSet = std::move(set);
        runsWithSet = 0;
        return;
    }
    // A set that outlived this many runs holds a mission the bot does not get done (a weather
    // it never sees, a weapon it does not hold): skipped for coins, as a player would.
    if (++runsWithSet < StuckRuns) return;
    for (int i = 0; i < static_cast<int>(missions->missions.size()); ++i)
        if (!missions->missions[static_cast<std::size_t>(i)].IsCompleted()) missions->BuyMission(i);
}

bool BotDriver::RetryExam() {
    MonetizationManager* offers = MonetizationManager::instance;
    // With an advert loaded the retry plays it, which only a bot that watches adverts takes; the
    // other pays coins, or without them earns the next exam with new missions.
    if (!offers || (offers->IsRewardedAdReady() && !watchesAdverts)) return false;
    offers->OnBeltExamAgainPressed();
    return offers->isShowingRewardedAd || (SceneManager::instance && SceneManager::instance->gameStarted);
}

} // namespace Korvan
