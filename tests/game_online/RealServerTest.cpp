// The game against our own server over loopback: names, rankings, rewards and the champion.
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/BlurEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/platform/AnalyticsService.h"
#include "game/items/ItemManager.h"
#include "game/items/StatManager.h"
#include "game/localization/LanguageManager.h"
#include "game/online/RankContainer.h"
#include "game/services/MonetizationManager.h"
#include "game/story/StoryManager.h"
#include "OnlineFixture.h"

namespace onlinetest {
namespace {

using Korvan::LeaderboardsManager;

// Plays the game against a live leaderboard server and compares both sides. Rows are seeded
// straight into the server's storage, the game is driven through the board's methods or taps, and
// results are read from the board, the save record and the sent URLs. Prepare comes before Boot,
// because it creates the game that Boot starts, and the first request leaves at boot. The number
// given to Settle is the total sent since that game was created, so it grows through a test and
// starts again after another Prepare. Settle accepts a higher total, so SentCount is compared
// where an extra request matters.
class RealServerTest : public OnlineTest {
protected:
    // Types a name into the dialog and confirms it, as a player would.
    void Register(const std::string& name) {
        Board().nameInputText->SetText(name);
        // RegisterName works on the text field, so the text is set first. An accepted name closes
        // the dialog and sends a request the caller has to wait for; a refused one leaves the
        // dialog open.
        Board().RegisterName();
    }
    // Destroyed with the fixture, after TearDown has reset the game, so the server is still
    // running while the game shuts down.
    RealServer server;
};

TEST_F(RealServerTest, ANameIsRegisteredThroughTheScreenAndThePlayerIsCentred) {
    for (int i = 0; i < 30; ++i) {
        const std::string id = "other" + std::to_string(i);
        // Two letters keep the names distinct without digits, which the game refuses in a name: 0
        // gives Playeraa, 25 gives Playerza and 26 gives Playerab.
        server.storage.RegisterName(id, "Player" + std::string(1, static_cast<char>('a' + i % 26)) + std::string(1, static_cast<char>('a' + i / 26)));
        server.storage.Post(id, 100 * i, i, 1 + i % 15);
    }
    Prepare("namer", server.Url(), R"("stats":[1550,0,0,0,0,0,0,0,0,4,0,0,0],"storyLevel":3)");
    Boot();
    ASSERT_TRUE(Settle(1));
    Board().Open();
    ASSERT_TRUE(Settle(3)); // the post of the higher values, then the page
    EXPECT_TRUE(Board().isOpen);
    ASSERT_TRUE(Board().nameContainer->ActiveSelf());
    EXPECT_TRUE(Board().rankContainers.empty());

    // Length is judged before characters: Ke1 breaks both rules and must get the length error.
    // Kenj1 is long enough, so its digit is what gets reported.
    const struct {
        const char* typed;
        const char* errorKey;
    } refused[] = {{"Ken", "nameLengthError"}, {"Ke1", "nameLengthError"}, {"Kenj1", "nameCharacterError"}, {"Kén ji", "nameCharacterError"}};
    for (const auto& r : refused) {
        Register(r.typed);
        EXPECT_EQ(Board().nameErrorText->text, Korvan::LanguageManager::Text(r.errorKey)) << r.typed;
        EXPECT_TRUE(Board().nameContainer->ActiveSelf());
    }
    // Gives a wrongly started request two frames to show up before the total is compared; it must
    // still be the three from before the refused names.
    h->Step(2);
    EXPECT_EQ(Net().SentCount(), 3u);

    Register("Kenji");
    EXPECT_FALSE(Board().nameContainer->ActiveSelf());
    // The fourth request both carries the name and brings back the page. The 30 seeded players and
    // this one make 31 rows.
    ASSERT_TRUE(Settle(4));
    EXPECT_NE(LastUrl().find("&name=Kenji"), std::string::npos);
    ASSERT_EQ(Board().rankContainers.size(), 31u);
    ASSERT_NE(Board().currentMidRankContainer, nullptr);
    const Korvan::RankContainer& own = *Board().currentMidRankContainer;
    EXPECT_EQ(own.playerData.id, DeviceId("namer"));
    EXPECT_EQ(own.name->text, "Kenji");
    // Seeded scores run from 0 to 2900 in steps of 100, so 1600 to 2900 are the 14 better ones and
    // the player comes 15th.
    EXPECT_EQ(own.playerData.ranking, 15); // 1550 beats 1500 and below
    EXPECT_EQ(Board().bestScore, 1550);
    EXPECT_EQ(server.storage.Find(DeviceId("namer"))->name, "Kenji");
    // The next tab only fetches: the bests now match.
    Board().UpdateRankings(1);
    ASSERT_TRUE(Settle(5));
    EXPECT_NE(LastUrl().find("rankingType=coinCombo"), std::string::npos);
    EXPECT_EQ(LastUrl().find("name="), std::string::npos);
    EXPECT_FALSE(Board().rankContainers.empty());
}

TEST_F(RealServerTest, TheMenuEntryOpensTheScreenAndTheCloseButtonClosesIt) {
    Prepare("tapper", server.Url());
    Boot();
    ASSERT_TRUE(Settle(1));
    h->Advance(2.0f); // the start menu is up
    engine::SceneObject* entry = h->GetScene().Find("UI/Menus/Menu/LeaderboardEntry/Button");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->ActiveInHierarchy());
    h->Tap(entry->GetComponent<engine::RectTransform>()->ScreenRect().Center());
    h->Step();
    EXPECT_TRUE(Board().isOpen);
    // One request fewer than for a player with stats: this record holds none, so there are no
    // higher values to post before the page.
    ASSERT_TRUE(Settle(2));
    EXPECT_TRUE(Board().nameContainer->ActiveSelf());
    // The screen fades, so opacity and blur are compared after a second of game time, here and
    // again after closing.
    h->Advance(1.0f);
    EXPECT_FLOAT_EQ(Board().menuCanvas->alpha, 1.0f);
    ASSERT_NE(Board().blur, nullptr);
    EXPECT_TRUE(Board().blur->Enabled());
    EXPECT_FLOAT_EQ(Board().blur->blurSize, LeaderboardsManager::BlurMaxSize);
    engine::SceneObject* close = h->GetScene().Find("LeaderboardCanvas/Leaderboard/Panel/Close");
    ASSERT_NE(close, nullptr);
    h->Tap(close->GetComponent<engine::RectTransform>()->ScreenRect().Center());
    h->Advance(1.0f);
    EXPECT_FALSE(Board().isOpen);
    EXPECT_FLOAT_EQ(Board().menuCanvas->alpha, 0.0f);
    EXPECT_FALSE(Board().blur->Enabled());
}

TEST_F(RealServerTest, RewardsApplyOnceAndAreSaved) {
    const std::string me = DeviceId("rewarded");
    server.storage.RegisterName(me, "Rewarded");
    server.storage.GrantReward(me, "50kCoins");
    server.storage.GrantReward(me, "allItems");
    server.storage.GrantReward(me, "50kCoins");
    // A reward name the game does not know must neither stop the others from being applied nor
    // turn into one of them.
    server.storage.GrantReward(me, "somethingNew");
    Prepare("rewarded", server.Url(), R"("coins":120)");
    Boot();
    ASSERT_TRUE(Settle(1));
    // Read after boot but before the screen opens, so the difference is what the rewards added:
    // twice 50000, since the same reward was granted two times.
    const int before = Korvan::MonetizationManager::instance->coins;
    // Drops the events from start-up, so the loop below counts what was reported from here on.
    h->GetEngine().Analytics().ClearRecent();
    Board().Open();
    ASSERT_TRUE(Settle(2));
    EXPECT_EQ(Korvan::MonetizationManager::instance->coins, before + 100000);
    int reported = 0;
    for (const auto& event : h->GetEngine().Analytics().Recent())
        if (event.value("itemType", "") == "reward" && event.value("itemId", "") == "leaderboard") {
            ++reported;
            EXPECT_EQ(event.value("amount", 0), 50000);
        }
    // Each grant is reported by itself with 50000, not as one event with the sum.
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(Record().coins, before + 100000);
    EXPECT_TRUE(Record().allItemsBought);
    EXPECT_TRUE(Korvan::ItemManager::instance->AllItemsBought());
    EXPECT_FALSE(Record().coinDoublerBought);
    // Fetching again must not pay the same rewards a second time.
    Board().UpdateRankings(0);
    ASSERT_TRUE(Settle(3));
    EXPECT_EQ(Korvan::MonetizationManager::instance->coins, before + 100000);
    // Saved: a new launch sees them.
    h->Step();
    h->Shutdown();
    // Boots the same harness again. Another Prepare would start from a record with 120 coins and
    // hide whether the total was saved.
    h->Boot();
    h->Step();
    EXPECT_EQ(Korvan::MonetizationManager::instance->coins, before + 100000);
}

// The list fetches a new page only once the row in the middle of the screen is more than 40
// places from the centre row, and centres that page on it.
TEST_F(RealServerTest, ScrollingMoreThanFortyRowsAwayFetchesAPageCentredThere) {
    for (int i = 0; i < 200; ++i) {
        const std::string id = "row" + std::to_string(1000 + i);
        std::string name = "Row";
        // Writes the index in base 26, lowest digit first, padded to two letters: 0 gives Rowaa, 1
        // gives Rowba and 26 gives Rowab.
        for (int n = i; n > 0 || name.size() < 5; n /= 26) name += static_cast<char>('a' + n % 26);
        server.storage.RegisterName(id, name);
        server.storage.Post(id, (400 - i) * 50, 0, 0);
    }
    const std::string me = DeviceId("scroller");
    server.storage.RegisterName(me, "Scroller");
    // Equals the 15000 in the record below, so opening has nothing higher to post. It also ties
    // with row 100, (400 - 100) * 50, so the rank is read from the board rather than written here
    // as a number.
    server.storage.Post(me, 300 * 50, 0, 0);
    Prepare("scroller", server.Url(), R"("stats":[15000,0,0,0,0,0,0,0,0,0,0,0,0])");
    Boot();
    ASSERT_TRUE(Settle(1));
    Board().Open();
    ASSERT_TRUE(Settle(2));
    ASSERT_NE(Board().currentMidRankContainer, nullptr);
    const int centre = Board().currentMidRankContainer->playerData.ranking;
    EXPECT_EQ(Board().currentMidRankContainer->playerData.id, me);
    engine::SceneObject& list = Board().scrollStopper->Object();
    const engine::Vector3 start = list.LocalPosition();
    // Offsets count from the starting position, not from the last call, so 41 after 40 moves the
    // list by a single row.
    auto scrollRows = [&](int rows) {
        list.SetLocalPosition({start.x, start.y + Board().itemHeight * static_cast<float>(rows), start.z});
        h->Step(2);
    };
    const std::size_t sent = Net().SentCount();
    // Exactly 40 rows is still within the limit: the middle row changes, but no request may leave.
    scrollRows(40);
    ASSERT_NE(Board().actualMidRankContainer, nullptr);
    EXPECT_EQ(Board().actualMidRankContainer->playerData.ranking, centre + 40);
    EXPECT_EQ(Net().SentCount(), sent);
    scrollRows(41);
    ASSERT_TRUE(Settle(sent + 1));
    // The new page's centre row gives the id, and the URL must have asked for that same id, so the
    // request and the answer are checked against each other.
    const std::string expected = Board().rankContainers.empty() ? "" : Board().currentMidRankContainer->playerData.id;
    EXPECT_EQ(Board().currentMidRankContainer->playerData.ranking, centre + 41);
    EXPECT_NE(LastUrl().find("isPlayer=false&playerId=" + expected + "&rankingType=score"), std::string::npos) << LastUrl();
    // The new page is laid out so that its centre row stays where it was on the screen.
    EXPECT_EQ(Board().rankContainers[static_cast<std::size_t>(Board().rankingInfo->generalData.midPos)], Board().currentMidRankContainer);
    EXPECT_EQ(Board().actualMidRankContainer->playerData.ranking, centre + 41);
}

// Two devices on one server: each sees the other on the rankings, and the one with the best
// top-belt result becomes the other's top-belt opponent.
TEST_F(RealServerTest, TwoDevicesSeeEachOtherAndTheBestTopBeltBecomesTheOthersChampion) {
    Prepare("aiko", server.Url(), R"("stats":[3000,0,0,0,0,0,0,0,0,9,0,0,0],"storyLevel":18)");
    Boot();
    ASSERT_TRUE(Settle(1));
    Board().Open();
    ASSERT_TRUE(Settle(3));
    Register("Aiko");
    ASSERT_TRUE(Settle(4));
    Board().PostEclipseData();
    ASSERT_TRUE(Settle(5));
    // Ends the first game before the second is created. Prepare builds the new harness before the
    // old one is released, so without this two games would exist at once, sharing the static
    // manager instances and the device's data folder.
    h.reset();

    Prepare("botan", server.Url(), R"("stats":[1000,0,0,0,0,0,0,0,0,2,0,0,0],"storyLevel":17)");
    Boot();
    ASSERT_TRUE(Settle(1));
    // The champion arrives with the boot request, before the screen is opened. Entry 4 holds
    // Aiko's story level as text.
    const auto& champion = Record().nightSentinelData;
    EXPECT_EQ(champion[0], DeviceId("aiko"));
    EXPECT_EQ(champion[1], "Aiko");
    EXPECT_EQ(champion[4], "18");
    EXPECT_EQ(Board().lastAnnouncement,
              engine::TextFormat::Format(Korvan::LanguageManager::Text("becameNightSentinel"), "#Aiko"));
    Board().Open();
    ASSERT_TRUE(Settle(3));
    Register("Botan");
    ASSERT_TRUE(Settle(4));
    Board().UpdateRankings(0);
    ASSERT_TRUE(Settle(5));
    ASSERT_EQ(Board().rankContainers.size(), 2u);
    // Aiko's 3000 beats Botan's 1000. The first row shows the name inside the leader title, the
    // second shows it plain.
    const Korvan::RankContainer& top = *Board().rankContainers[0];
    EXPECT_EQ(top.playerData.id, DeviceId("aiko"));
    EXPECT_EQ(top.eclipseBelt->text, "(18)");
    EXPECT_EQ(top.name->text, engine::TextFormat::Format(Korvan::LanguageManager::Text("leaderTitle"), "Aiko"));
    EXPECT_EQ(Board().rankContainers[1]->name->text, "Botan");
    EXPECT_EQ(Board().rankContainers[1]->eclipseBelt->text, "(17)");
    h.reset();

    // Aiko sees Botan as well.
    Prepare("aiko", server.Url(), R"("stats":[3000,0,0,0,0,0,0,0,0,9,0,0,0],"storyLevel":18)");
    Boot();
    ASSERT_TRUE(Settle(1));
    Board().Open();
    // The same device name gives the same id, so the server already knows Aiko's name and values.
    // Opening needs just the page, not a post as well.
    ASSERT_TRUE(Settle(2));
    ASSERT_EQ(Board().rankContainers.size(), 2u);
    EXPECT_EQ(Board().rankContainers[1]->playerData.name, "Botan");
}

} // namespace
} // namespace onlinetest
