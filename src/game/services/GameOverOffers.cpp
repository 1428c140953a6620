// The game-over screen's side of MonetizationManager: what it offers after each run (the coin
// advert or a tip, the free gift or a promotion, the item for coins or the belt retry, the rate
// button), its per-frame rules, and its buttons.
#include "game/services/MonetizationManager.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scoring/EndlessManager.h"
#include "game/core/SceneManager.h"
#include "game/items/Belts.h"
#include "game/items/ItemManager.h"
#include "game/items/StatManager.h"
#include "game/localization/LanguageManager.h"
#include "game/localization/TextLanguageSetter.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/StoreReview.h"
#include "game/services/TidewalkerPromo.h"
#include "game/story/GameOverTipManager.h"
#include "game/story/StoryManager.h"

namespace Korvan {
namespace {

using namespace std::chrono;

AnalyticsManager* Analytics() { return AnalyticsManager::instance; }

PlayerSaveData* Record() { return SaveLoadManager::instance ? &SaveLoadManager::instance->playerData : nullptr; }

void SaveRecord() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->SavePlayerData();
}

void SetShown(engine::SceneObject* object, bool shown) {
    // Acts on a change only, so the per-frame rules can call it freely; a missing object is
    // ignored.
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void SetShown(engine::Component* part, bool shown) {
    if (part) SetShown(&part->Object(), shown);
}

void SetText(engine::Text* label, const std::string& value) {
    if (label && label->text != value) label->text = value;
}

bool EndlessRun() { return SceneManager::instance && SceneManager::instance->isEndless; }

bool StoryCompleted() { return StoryManager::instance && StoryManager::instance->levelCompleted; }

// Without a story manager the level reads as 0, which the belt retry treats as free.
int BeltLevel() { return StoryManager::instance ? StoryManager::instance->level : 0; }

bool GettingItem() { return SceneManager::instance && SceneManager::instance->gettingItem; }

constexpr std::int64_t SecondsPerDay = 86400;

} // namespace

// --- dates ------------------------------------------------------------------------------------

std::int64_t MonetizationManager::LocalNow() {
    // Gives the local calendar time as seconds since 1970, as if the local clock were UTC:
    // 01:00:00 on 2 January 1970 is 86400 + 3600 = 90000. Such values may be compared only with
    // each other, and they jump when the time zone or daylight saving changes.
    const std::time_t now = engine::WallClock::Now();
    std::tm local{};
    localtime_r(&now, &local);
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    return static_cast<std::int64_t>(sys_days(date).time_since_epoch().count()) * SecondsPerDay + local.tm_hour * 3600 +
           local.tm_min * 60 + local.tm_sec;
}

std::string MonetizationManager::FormatGiftTime(std::int64_t localSeconds) {
    // Rounds down for negative values too, so the rest stays within one day: -1 gives day -1 and
    // rest 86399, which is 23:59:59 on 31 December 1969.
    const std::int64_t days = localSeconds >= 0 ? localSeconds / SecondsPerDay : (localSeconds - SecondsPerDay + 1) / SecondsPerDay;
    const std::int64_t rest = localSeconds - days * SecondsPerDay;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    char text[32];
    // Day first, zero-padded, 19 characters: the exact shape ReadGiftTime accepts. Change both
    // together.
    std::snprintf(text, sizeof text, "%02u-%02u-%04d %02d:%02d:%02d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()), static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return text;
}

// Empty, malformed and far-future texts all yield MinGiftTime, so a damaged save doesn't lock the
// player out of the gift.
std::int64_t MonetizationManager::ReadGiftTime(const std::string& saved, std::int64_t now) {
    if (saved.empty()) return MinGiftTime;
    // Exactly "dd-MM-yyyy HH:mm:ss". The form has digits only, so the device's culture reads it
    // the same way as the invariant one: one reading is enough.
    const auto number = [&](std::size_t at, std::size_t length, int& value) {
        value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (saved[i] < '0' || saved[i] > '9') return false;
            value = value * 10 + (saved[i] - '0');
        }
        return true;
    };
    int d = 0, mo = 0, y = 0, h = 0, mi = 0, s = 0;
    // The length test has to stay first, since the indexing after it relies on 19 characters being
    // there.
    const bool shaped = saved.size() == 19 && saved[2] == '-' && saved[5] == '-' && saved[10] == ' ' && saved[13] == ':' &&
                        saved[16] == ':' && number(0, 2, d) && number(3, 2, mo) && number(6, 4, y) && number(11, 2, h) &&
                        number(14, 2, mi) && number(17, 2, s);
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // date.ok() turns down days such as 31-02, but it accepts year 0, so the year has its own
    // test.
    if (!shaped || !date.ok() || y < 1 || h > 23 || mi > 59 || s > 59) {
        engine::Log::Warning("[MonetizationManager] saved gift time \"" + saved.substr(0, 40) + "\" cannot be read; the gift is ready");
        return MinGiftTime;
    }
    const std::int64_t when = static_cast<std::int64_t>(sys_days(date).time_since_epoch().count()) * SecondsPerDay + h * 3600 + mi * 60 + s;
    // The hour of tolerance absorbs a clock set back at the end of daylight saving: a gift taken
    // at 02:50 may be read at 02:05. A time further ahead would make the elapsed time negative and
    // stretch the wait.
    if (when > now + 3600) {
        engine::Log::Warning("[MonetizationManager] saved gift time " + saved + " lies more than an hour ahead; the gift is ready");
        return MinGiftTime;
    }
    return when;
}

// --- game over --------------------------------------------------------------------------------

void MonetizationManager::OnGameOver() {
    SaveCoins();
    willShowAd = false;
    willShowItem = false;
    willShowGift = false;
    willShowRate = false;
    HideCoin();

    const bool endless = EndlessRun();
    const bool completedStory = !endless && StoryCompleted();
    // The order matters: a review is requested only after a completed story at a high enough belt.
    // When the request succeeds, this game over has neither a coin advert nor an interstitial.
    const bool review = completedStory && BeltLevel() >= ReviewFromBelt && StoreReview::TryRequest(*this);
    if (review) {
        if (Analytics()) Analytics()->RateShown();
    } else {
        // With adverts off there is no coin advert to offer.
        willShowAd = !adsDisabled;
        // A rate of 0 switches this off and must be tested before the modulo. With a rate of 4 and
        // interstitialShowCount at 1, a gameOverCount of 5 gives 4 % 4 = 0 and shows one; 6 does
        // not. The interstitial replaces the coin offer.
        if (interstitialShowRate != 0 && (gameOverCount - interstitialShowCount) % interstitialShowRate == 0) {
            willShowAd = false;
            ShowInterstitial();
        }
        if (willShowAd) {
            // The offer is worded now even while no advert is loaded yet: it shows once one is.
            watchToWinAmount = 100;
            const char* key = "xFreeGift";
            const int won = endless && EndlessManager::instance ? EndlessManager::instance->CoinsWon() : 0;
            if (endless && won > 50) {
                // The advert pays twice the winnings on top of the run's own coins: 80 won offers
                // 160 more, 240 in total. Runs of 50 or less keep the flat 100. The saturating sum
                // guards against overflow.
                watchToWinAmount = engine::Mathf::SaturatingAdd(won, won);
                key = "x3Coins";
            }
            SetText(watchToWin, engine::TextFormat::Format(LanguageManager::Text(key), watchToWinAmount));
            // Until an advert is there the tip stands in the offer's place, so it needs a text.
            if (!RewardedOfferPossible()) NextTip();
        } else {
            NextTip();
        }
    }

    DecideGiftPanel();

    SetShown(beltExamButton, false);
    SetShown(beltImage, false);
    if (endless || completedStory) {
        // A balance of at least ItemOfferBalance brings the offer on every second game over, a
        // lower one on every fourth: a count of 2 shows it only to the richer player, 4 to both.
        // CheckForCoinGift can bring it at any count.
        willShowItem = CheckForCoinGift() || (coins >= ItemOfferBalance && gameOverCount % 2 == 0) ||
                       (coins < ItemOfferBalance && gameOverCount % 4 == 0);
        SetShown(itemIcon, true);
    } else {
        ShowBeltRetry();
    }

    // Raised after the decisions above, so they all used the count from before this game over.
    ++gameOverCount;
    ++crossPromCount;
    if (PlayerSaveData* record = Record()) record->gameoverCount = gameOverCount;
    if (GameOverTipManager::instance) GameOverTipManager::instance->Save();
    SaveRecord();
}

void MonetizationManager::DecideGiftPanel() {
    willShowGift = true;
    // Besides answering, this call refreshes targetMinutes, which the sums below need.
    if (CheckForFreeGift()) {
        SetShown(adForGiftObject, false);
        return;
    }
    const double minutesSince = static_cast<double>(LocalNow() - lastGiftTime) / 60.0;
    // As the gift comes close the countdown is shown more often. With a target of 30 minutes and
    // 22 gone, 8 remain and it takes every third game over; with 15 gone it takes every sixth. The
    // others can go to a promotion.
    const int every = targetMinutes - minutesSince < 10.0 ? 3 : 6;
    if (gameOverCount % every == 0) {
        SetShown(giftNotReady, true);
        SetShown(adForGiftObject, false);
        return;
    }
    const std::string game = NextCrossPromo();
    // The first promotion after crossPromShownOnce was false comes at once, later ones when
    // crossPromCount is a multiple of 4.
    if (!game.empty() && (!crossPromShownOnce || crossPromCount % 4 == 0)) {
        ShowCrossPromo(game);
        SetShown(giftNotReady, false);
        crossPromShownOnce = true;
    } else {
        SetShown(giftNotReady, true);
        SetShown(adForGiftObject, false);
    }
}

int MonetizationManager::BeltRetryPrice(int level) {
    // Level 0 is free and returns before the clamp, which would lift it to RetryPriceMin.
    if (level == 0) return 0;
    return std::clamp(level * RetryPricePerLevel, RetryPriceMin, RetryPriceMax);
}

void MonetizationManager::ShowBeltRetry() {
    const int level = BeltLevel();
    SetShown(beltExamButton, true);
    SetShown(coinClaim, false);
    SetShown(coinNotReady, false);
    SetShown(itemIcon, false);
    // Levels beyond the colour table use its last entry, and a negative level its first, so the
    // index below stays in range.
    const int shown = std::clamp(level, 0, Belts::TopColorIndex);
    if (beltImage) {
        SetShown(beltImage, true);
        const auto& colors = ItemManager::instance ? ItemManager::instance->beltColors : Belts::DefaultColors();
        beltImage->color = colors[static_cast<std::size_t>(shown)];
    }
    // Even belts above 0 carry the extra image: level 2 shows it, level 3 does not.
    SetShown(beltAltImage, level != 0 && shown % 2 == 0);
    // The label has to follow the same order as OnBeltExamAgainPressed, where an advert is
    // preferred to coins; otherwise the button would announce one price and take another.
    if (RewardedOfferPossible()) {
        SetShown(tryAgainVideoImage, level != 0);
        SetText(beltExam, LanguageManager::Text("tryAgain"));
    } else {
        SetShown(tryAgainVideoImage, false);
        SetText(beltExam, engine::TextFormat::Format(LanguageManager::Text("tryAgainForCoins"), BeltRetryPrice(level)));
    }
    willShowItem = true;
}

// --- the screen, once per frame ---------------------------------------------------------------

void MonetizationManager::UpdateGameOverScreen() {
    const float now = engine::Time::UnscaledTime();
    // The gift checks run once a second instead of every frame. A negative lastGiftCheckTime makes
    // the first one run at once.
    if (lastGiftCheckTime < 0.0f || now - lastGiftCheckTime >= 1.0f) {
        lastGiftCheckTime = now;
        CheckForFreeGift();
        CheckForCoinGift();
    }
    SetShown(adObject, true);
    // The offer stands only while there is an advert to show for it.
    const bool offer = willShowAd && RewardedOfferPossible();
    SetShown(watchButton, offer);
    if (offer) {
        // Reported on the change from tip to offer, not on every frame the offer stands. If the
        // advert goes and comes back, it is reported again.
        if (tipShownLastFrame && Analytics()) Analytics()->RewardedVideoAvailable();
        tipShownLastFrame = false;
        SetShown(tipObject, false);
    } else {
        tipShownLastFrame = true;
        SetShown(tipObject, true);
    }
    if (willShowRate) {
        // Like the offer above, this is reported once per appearance.
        if (!rateShownLastFrame && Analytics()) Analytics()->RateShown();
        rateShownLastFrame = true;
        SetShown(rateObject, true);
    } else {
        rateShownLastFrame = false;
        SetShown(rateObject, false);
    }
    // The offers wait while the item menu or a gift is on screen.
    const bool screensOpen = ItemManager::ScreensOpen();
    // willShowItem and willShowGift keep their values meanwhile, so both offers return when the
    // screens close.
    SetShown(itemObject, willShowItem && !screensOpen);
    SetShown(giftObject, willShowGift && !screensOpen);
}

void MonetizationManager::NextTip() {
    if (GameOverTipManager::instance) SetText(tipText, GameOverTipManager::instance->GetNextTip());
}

void MonetizationManager::PlayCloseGameOver() {
    SceneManager* scene = SceneManager::instance;
    if (scene && scene->menu && scene->menu->HasState("closeGameOver")) scene->menu->Play("closeGameOver");
}

// --- rewarded offers --------------------------------------------------------------------------

void MonetizationManager::OnWatchPressed() {
    if (GettingItem()) return;
    // Changed before the advert test, so a new tip is ready when UpdateGameOverScreen puts it in
    // the offer's place, even if the advert has just gone.
    NextTip();
    if (!RewardedOfferPossible()) return;
    // Must be set before the advert starts, because it is what tells the coin reward from the belt
    // retry.
    rewardedVideoType = RewardCoins;
    ShowRewardedAd();
    if (Analytics()) Analytics()->RewardedVideoStarted();
}

void MonetizationManager::OnBeltExamAgainPressed() {
    SceneManager* scene = SceneManager::instance;
    // The retry belongs to the game-over screen of a failed exam; a run already going is left.
    if (!scene || scene->gameStarted) return;
    const int level = BeltLevel();
    // There are three ways to a retry, tried in this order: free at level 0, an advert, then
    // coins. The first and last start the run here; the advert branch only starts the advert.
    if (level == 0) {
        scene->isBeltExamReady = true;
        scene->StartGame();
        return;
    }
    if (RewardedOfferPossible()) {
        rewardedVideoType = RewardBeltRetry;
        ShowRewardedAd();
        return;
    }
    const int price = BeltRetryPrice(level);
    // Too few coins leave everything as it was: no charge and no run.
    if (coins < price) return;
    GetCoins(-price, false);
    if (Analytics()) Analytics()->CoinsSpent(price, "belt", "retry");
    SaveCoins();
    // Set before StartGame, so the run begins with the exam flag already up.
    scene->isBeltExamReady = true;
    scene->StartGame();
    SaveRecord();
}

// --- free gift --------------------------------------------------------------------------------

int MonetizationManager::FreeGiftWaitMinutes(int count) {
    static constexpr int waits[] = {0, 3, 6, 30, 60, 180, 360};
    // The wait grows with each gift taken: count 3 waits 30 minutes, and counts of 6 and above
    // stay at 360.
    return waits[std::clamp(count, 0, 6)];
}

// Sets the claim button and the countdown text as well as returning the answer. While the gift is
// not ready the countdown gets its text but is not made visible; callers do that.
bool MonetizationManager::CheckForFreeGift() {
    const std::int64_t elapsed = LocalNow() - lastGiftTime;
    // After a full day the gift is ready whatever the count, and targetMinutes keeps its old
    // value.
    bool ready = elapsed >= SecondsPerDay;
    if (!ready) {
        targetMinutes = FreeGiftWaitMinutes(freeGiftCount);
        ready = static_cast<double>(elapsed) / 60.0 > targetMinutes;
        if (!ready) {
            // Minutes are rounded up by adding one: a 30-minute wait with 610 s gone leaves 1190
            // s, shown as 0 hours and 19 + 1 = 20 minutes.
            const std::int64_t left = static_cast<std::int64_t>(targetMinutes) * 60 - elapsed;
            SetText(giftNotReady, engine::TextFormat::Format(LanguageManager::Text("freeGiftRemainingTime"),
                                                             static_cast<int>(left / 3600), static_cast<int>(left % 3600 / 60) + 1));
        }
    }
    SetShown(giftClaim, ready);
    if (ready) SetShown(giftNotReady, false);
    return ready;
}

int MonetizationManager::GetFreeGift() {
    int gift = 0;
    if (freeGiftCount <= 1) {
        gift = 100;
    } else if (freeGiftCount == 2) {
        gift = 120;
    } else {
        const int r = engine::Random::Range(0, 101);
        // The roll picks the ceiling of the second draw: 100 gives 101, 91 to 99 give 51, 81 to 90
        // give 21, 51 to 80 give 13 and the rest 8. A roll of 85 uses Range(4, 21), where a draw
        // of 15 pays 150 coins.
        const int upper = r == 100 ? 101 : r >= 91 ? 51 : r >= 81 ? 21 : r >= 51 ? 13 : 8;
        gift = 10 * engine::Random::Range(4, upper);
    }
    // Raised before the check below, so the new countdown uses the next wait: taking the gift at
    // count 2 pays 120 and starts a wait of 30 minutes.
    ++freeGiftCount;
    if (PlayerSaveData* record = Record()) record->freeGiftCount = freeGiftCount;
    ResetFreeGiftTime();
    // After the reset, so the claim button goes at once.
    CheckForFreeGift();
    SaveRecord();
    return gift;
}

void MonetizationManager::ResetFreeGiftTime() {
    // The number and its saved text change together, so a reload reads back the same second.
    lastGiftTime = LocalNow();
    if (PlayerSaveData* record = Record()) record->lastGiftTimeString = FormatGiftTime(lastGiftTime);
}

void MonetizationManager::OnClaimPressed() {
    if (GettingItem()) return;
    // Shown first because CheckForFreeGift hides it again if the gift is ready; a press that comes
    // too early leaves the countdown visible.
    SetShown(giftNotReady, true);
    if (CheckForFreeGift()) {
        PlayCloseGameOver();
        const int gift = GetFreeGift();
        // The next gift's countdown takes the claim button's place (the check above hid it
        // while the gift was ready, and nothing else shows it before the next game over).
        SetShown(giftNotReady, !CheckForFreeGift());
        StatManager::Add(StatManager::GiftsOpened, 1);
        StatManager::Save();
        if (ItemManager::instance) ItemManager::instance->GotCoin(gift);
        GetCoins(gift, true);
        if (Analytics()) Analytics()->CoinsEarned(gift, "gift", "free_gift");
        // The gift may have lifted the balance to the price of an item, so that offer is opened
        // now instead of at the next game over.
        if (coins >= CoinItemPrice) {
            willShowItem = true;
            SetShown(itemObject, true);
        }
    }
    SaveRecord();
}

// --- item for coins ---------------------------------------------------------------------------

void MonetizationManager::OnClaimWithCoinPressed() {
    SceneManager* scene = SceneManager::instance;
    // The balance may have changed since the button appeared, so the offer is checked again on the
    // press.
    if (GettingItem() || !CheckForCoinGift()) return;
    ItemManager* items = ItemManager::instance;
    if (!items) {
        // Nothing to hand out: keep the coins.
        engine::Log::Warning("[MonetizationManager] no item manager; the item for coins is not sold");
        return;
    }
    if (scene && scene->menu && scene->menu->HasState("closeGameOver")) scene->menu->Play("closeGameOver");
    StatManager::Add(StatManager::CoinsSpent, CoinItemPrice);
    StatManager::Save();
    GetCoins(-CoinItemPrice, false);
    if (Analytics()) Analytics()->CoinsSpent(CoinItemPrice, "item", "random_item");
    SaveCoins();

    // The first three items bought are fixed; every later one is drawn.
    static constexpr struct {
        int type;
        const char* id;
    } fixedItems[] = {{2, "viking"}, {1, "sword1h0"}, {1, "dagger2"}};
    // Counts 0, 1 and 2 hand out the entries in order; from 3 on the count stays put and items are
    // drawn. The lower bound keeps a negative saved count from indexing outside the table.
    if (gotItemCount >= 0 && gotItemCount < 3) {
        const auto& item = fixedItems[gotItemCount];
        ++gotItemCount;
        if (PlayerSaveData* record = Record()) record->gotItemCount = gotItemCount;
        items->GotItem(item.type, item.id, false);
    } else {
        items->GotItem();
    }
    SaveRecord();
}

// --- promotions and rating --------------------------------------------------------------------

std::string MonetizationManager::NextCrossPromo() {
    const bool installed = TidewalkerPromo::IsInstalled(GetEngine());
    // The sibling game goes first while its promotion runs and it isn't installed. After that
    // comes Rrns3Promo until it has been tapped, and then an empty string, which makes
    // DecideGiftPanel show the countdown.
    if (TidewalkerPromo::Running(GetEngine()) && !installed) return TidewalkerPromo::Game;
    const PlayerSaveData* record = Record();
    if (record && record->rr3CrossPromClicked) return "";
    return Rrns3Promo;
}

void MonetizationManager::ShowCrossPromo(const std::string& game) {
    // Keeps the image's own sprite before the first swap below; taken later, it could be the
    // sibling's icon.
    if (!rrns3PromoSprite && adForGiftImage) rrns3PromoSprite = adForGiftImage->sprite;
    const bool sibling = game == TidewalkerPromo::Game;
    const char* key = sibling ? "tidewalkerIsOut" : "tryOrvane";
    if (adForGiftImage) adForGiftImage->sprite = sibling ? TidewalkerPromo::Icon() : rrns3PromoSprite;
    if (adForGiftText) {
        auto* setter = adForGiftText->Object().GetComponent<TextLanguageSetter>();
        if (setter) {
            // The setter gets the new key too, so that it doesn't go on holding the text of the
            // previous promotion.
            setter->key = key;
            SetText(adForGiftText, setter->Compose());
        } else {
            SetText(adForGiftText, LanguageManager::Text(key));
        }
    }
    // Remembered for OnAdPressed, which chooses its link by it.
    crossPromGame = game;
    SetShown(adForGiftObject, true);
    if (Analytics()) Analytics()->PromoShown(game, "gameover");
}

void MonetizationManager::OnAdPressed() {
    SetShown(giftNotReady, true);
    SetShown(adForGiftObject, false);
    if (crossPromGame == TidewalkerPromo::Game) {
        TidewalkerPromo::Open(GetEngine(), "gameover");
    } else {
        // From now on NextCrossPromo no longer returns this promotion; the SaveRecord below makes
        // that last.
        if (PlayerSaveData* record = Record()) record->rr3CrossPromClicked = true;
        if (Analytics()) Analytics()->PromoTapped(Rrns3Promo, "gameover");
        TidewalkerPromo::OpenInGooglePlay(GetEngine(), Rrns3StoreLink);
    }
    SaveRecord();
}

void MonetizationManager::OnRatePressed() {
    TidewalkerPromo::OpenInGooglePlay(GetEngine(), RateStoreLink);
    if (Analytics()) Analytics()->RatePressed();
    // The button goes at the next UpdateGameOverScreen, which reads this flag.
    willShowRate = false;
}

} // namespace Korvan
