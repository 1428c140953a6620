// The leaderboard client's requests, records and champion against scripted servers.
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/SceneManager.h"
#include "game/items/StatManager.h"
#include "game/localization/LanguageManager.h"
#include "game/story/StoryManager.h"
#include "OnlineFixture.h"

namespace onlinetest {
namespace {

using Korvan::LeaderboardsManager;
using Reply = ScriptedServer::Reply;

// A fragment of the player record without outer braces. The requests take the score from statistic
// 0, the coin combo from statistic 9 and the belt from storyLevel, so they should carry 2500, 12
// and 19.
const char* Stats = R"("stats":[2500,0,0,0,0,0,0,0,0,12,0,0,0],"storyLevel":19)";

// Builds a complete champion answer with the expected server version. The tests change only the
// id, name, belt or result, so weapon and hat are known items in all of them.
std::string Champion(const std::string& id, const std::string& name, int belt = 18, bool result = true) {
    return nlohmann::json{{"serverVersion", "potatus"}, {"result", result}, {"deviceId", id}, {"name", name},
                          {"weapon", "sword2h1"}, {"hat", "viking"}, {"beltLevel", belt}}
        .dump();
}

TEST_F(OnlineTest, OfflineNothingIsSentTheEntryIsHiddenAndTheMigrationStillRunsOnce) {
    // An empty server address is what turns the online part off.
    Prepare("offline", "");
    h->Store().DeleteKey(LeaderboardsManager::OldClientVersionKey);
    h->SetPlayerRecord(R"({"firstStart":false,"tutorialIndex":5,"storyLevel":18,"stats":[900,0,0,0,0,0,0,0,0,7,0,0,0]})");
    // The migration runs when no client version is stored, so the key has to be gone before the
    // boot.
    h->Store().DeleteKey(LeaderboardsManager::OldClientVersionKey);
    Boot();
    h->Step(3);
    EXPECT_FALSE(LeaderboardsManager::OnlineEnabled);
    // Each way to send a request is tried once, so the count of zero below covers them all.
    Board().Open();
    Board().UpdateRankings(1);
    Board().RegisterName();
    Board().PostEclipseData();
    Board().GetNightSentinelData();
    h->Step(3);
    EXPECT_EQ(Net().SentCount(), 0u);
    EXPECT_FALSE(Board().isOpen);
    engine::SceneObject* entry = h->GetScene().Find("UI/Menus/Menu/LeaderboardEntry");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->ActiveSelf());
    // The menu itself is active, which shows that the entry is hidden on its own account and not
    // through its parent.
    EXPECT_TRUE(h->GetScene().Find("UI/Menus/Menu")->ActiveSelf());
    // The migration: statistics 0 and 9 to zero, a belt level of 17 or more to 16.
    EXPECT_EQ(Korvan::StatManager::Read(0), 0);
    EXPECT_EQ(Korvan::StatManager::Read(9), 0);
    EXPECT_EQ(Korvan::StoryManager::instance->level, 16);
    // Storing the version marks the migration as done.
    EXPECT_EQ(h->Store().GetString(LeaderboardsManager::OldClientVersionKey), "potatus");

    // A later launch leaves them alone.
    Korvan::StatManager::Set(0, 700);
    Korvan::StatManager::Save();
    Korvan::StoryManager::instance->level = 18;
    // The level is set in the story manager and in the record, so that both agree when the save is
    // written.
    Record().storyLevel = 18;
    Korvan::SaveLoadManager::instance->SavePlayerData();
    h->Step();
    // Shuts down and boots again on the same store, so that the second launch reads what the first
    // one saved.
    h->Shutdown();
    h->Boot();
    h->Step(2);
    EXPECT_EQ(Korvan::StatManager::Read(0), 700);
    EXPECT_EQ(Korvan::StoryManager::instance->level, 18);
}

TEST_F(OnlineTest, TheChampionIsStoredAndAnnouncedByTheRulesOfTheTitle) {
    // Must use the same name as Prepare below, or the answers about this device would carry a
    // foreign id.
    const std::string me = DeviceId("champ");
    // One champion answer with the state it meets. The saved list and the run flag are set after
    // the boot, and the body is the answer to the second request.
    struct Case {
        const char* name;
        std::vector<std::string> saved; // the champion saved before
        std::string body;
        bool runInProgress;
        std::string announcementKey; // empty: none
        std::string storedId;        // empty: the saved champion unchanged
    };
    // The id decides, not the result flag: a false result with an id is still stored and
    // announced. The same champion is updated from belt 17 to 19 without a message, a run in
    // progress silences the message but not the storing, and an empty id changes nothing.
    const std::vector<Case> cases = {
        {"first champion", {"", "", "", "", ""}, Champion("rival", "Botan"), false, "becameNightSentinel", "rival"},
        {"title taken from me", {me, "Me", "fist0", "hat0", "17"}, Champion("rival", "Botan"), false, "snatchedTitle", "rival"},
        {"a new champion", {"old", "Aiko", "fist0", "hat0", "17"}, Champion("rival", "Botan"), false, "beatAndBecomeNightSentinel", "rival"},
        {"the same champion", {"rival", "Botan", "", "", "17"}, Champion("rival", "Botan", 19), false, "", "rival"},
        {"this device is champion", {"", "", "", "", ""}, Champion(me, "Me"), false, "", me},
        {"during a run", {"", "", "", "", ""}, Champion("rival", "Botan"), true, "", "rival"},
        {"result false with an id", {"", "", "", "", ""}, Champion("rival", "Botan", 18, false), false, "becameNightSentinel", "rival"},
        {"empty id", {"old", "Aiko", "", "", "17"}, Champion("", "Nobody"), false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boot sends a champion request of its own. This answer gives it only a version, so
        // the case starts with no champion stored by it.
        ScriptedServer server([&](const std::string&) { return Reply{200, R"({"serverVersion":"potatus","result":false})"}; });
        Prepare("champ", server.Url());
        Boot();
        // The number is the total of requests since the boot, not of new ones, so the next wait in
        // this test asks for 2.
        ASSERT_TRUE(Settle(1));
        ASSERT_EQ(Board().serverVersion, "potatus");
        // Planted after the first answer has been handled, so only the second one can change it.
        Record().nightSentinelData = c.saved;
        Korvan::SceneManager::instance->gameStarted = c.runInProgress;
        // From here the same server gives the case's own answer.
        server.SetScript([&](const std::string&) { return Reply{200, c.body}; });
        Board().lastAnnouncement.clear();
        Board().GetNightSentinelData();
        ASSERT_TRUE(Settle(2));
        if (c.announcementKey.empty()) {
            EXPECT_EQ(Board().lastAnnouncement, "");
        } else {
            // Only the message about a beaten champion takes two names, the new one first and then
            // the old one; the others take just the new one.
            const std::string expected =
                c.announcementKey == "beatAndBecomeNightSentinel"
                    ? engine::TextFormat::Format(Korvan::LanguageManager::Text(c.announcementKey), "#Botan", "#Aiko")
                    : engine::TextFormat::Format(Korvan::LanguageManager::Text(c.announcementKey), "#Botan");
            EXPECT_EQ(Board().lastAnnouncement, expected);
        }
        const auto& stored = Record().nightSentinelData;
        // The stored list has five texts in a fixed order, with the id first and the belt level
        // last, written as text.
        ASSERT_EQ(stored.size(), 5u);
        if (c.storedId.empty()) {
            EXPECT_EQ(stored, c.saved);
        } else {
            EXPECT_EQ(stored[0], c.storedId);
            EXPECT_EQ(stored[4], c.storedId == me ? "18" : (c.name == std::string("the same champion") ? "19" : "18"));
        }
        // The server lives only as long as this pass of the loop, so the game that talks to it is
        // taken down first.
        h.reset();
    }
}

TEST_F(OnlineTest, TheRequestsCarryTheirExactQueries) {
    // Answers by the name of the page asked for. The post returns the very values that were sent,
    // which is what lets a later tab skip posting.
    ScriptedServer server([](const std::string& target) {
        if (target.find("getNightSentinelData") != std::string::npos) return Reply{200, R"({"serverVersion":"potatus"})"};
        if (target.find("postUpdatedData") != std::string::npos) return Reply{200, R"({"data":[{"beltLevel":19,"coinCombo":12,"score":2500}]})"};
        // With nameSet false the screen offers the name field, which the registration at the end
        // needs.
        return Reply{200, R"({"playerData":[],"generalData":{"nameSet":false,"midPos":0}})"};
    });
    Prepare("query", server.Url(), Stats);
    Boot();
    ASSERT_TRUE(Settle(1));
    const std::string me = DeviceId("query");
    EXPECT_EQ(Net().SentUrls()[0], server.Url() + "getNightSentinelData.php");

    Board().PostEclipseData();
    ASSERT_TRUE(Settle(2));
    // Posted outside the leaderboard screen, the values go without a client version; the post made
    // on opening adds one.
    EXPECT_EQ(LastUrl(), server.Url() + "postUpdatedData.php?playerId=" + me + "&score=2500&coinCombo=12&belt=19");

    // Opening posts the higher values first, then fetches the player's own page.
    Board().Open();
    ASSERT_TRUE(Settle(4));
    // Index 2 is the post on opening, after the champion request and the separate post. The page
    // request follows as the fourth.
    EXPECT_EQ(Net().SentUrls()[2],
              server.Url() + "postUpdatedData.php?playerId=" + me + "&score=2500&coinCombo=12&belt=19&clientVersion=potatus");
    EXPECT_EQ(LastUrl(), server.Url() + "getLeaderboardData.php?isPlayer=true&playerId=" + me + "&rankingType=score");
    // The best values come from the answer to the post and are written to the store as well.
    EXPECT_EQ(Board().bestScore, 2500);
    EXPECT_EQ(h->Store().GetInt(LeaderboardsManager::BestScoreKey), 2500);

    // Any tab past the second is the score tab.
    Board().UpdateRankings(5);
    EXPECT_EQ(Board().typeText, "score");
    // The chosen tab's label is tinted and the others are white; index 5 ends up on the third.
    EXPECT_EQ(Board().ranking3Text->color, engine::Color(0.0f, 225.0f / 255.0f, 113.0f / 255.0f, 1.0f));
    EXPECT_EQ(Board().ranking1Text->color, engine::Color::White());
    ASSERT_TRUE(Settle(5));
    // The post answered the current values: the next tab only fetches.
    Board().UpdateRankings(0);
    ASSERT_TRUE(Settle(6));
    EXPECT_EQ(LastUrl(), server.Url() + "getLeaderboardData.php?isPlayer=true&playerId=" + me + "&rankingType=beltLevel");
    // A page centred on someone else, and values that need encoding.
    Board().StartRoutine(Board().GetLeaderboardData("other id&x=1", std::nullopt));
    // One request more than before. An id other than this device's must turn isPlayer to false.
    ASSERT_TRUE(Settle(7));
    // Without encoding, the & in the id would end the value and start a parameter x of its own.
    // The ranking type is still that of the last tab.
    EXPECT_EQ(LastUrl(), server.Url() + "getLeaderboardData.php?isPlayer=false&playerId=other%20id%26x%3D1&rankingType=beltLevel");
    // The name only on the page after a registration.
    EXPECT_TRUE(Board().nameContainer->ActiveSelf());
    Board().nameInputText->SetText("Kenji");
    Board().RegisterName();
    ASSERT_TRUE(Settle(8));
    // The name travels as an extra parameter of an ordinary page request, not as a request of its
    // own.
    EXPECT_EQ(LastUrl(), server.Url() + "getLeaderboardData.php?isPlayer=true&playerId=" + me + "&rankingType=beltLevel&name=Kenji");
}

TEST_F(OnlineTest, APostAnswerBelowTheBestValuesChangesNothing) {
    ScriptedServer server([](const std::string& target) {
        // All three values are lower than the best ones set below: belt 2 against 4, combo 3
        // against 5, score 100 against 900.
        if (target.find("postUpdatedData") != std::string::npos) return Reply{200, R"({"data":[{"beltLevel":2,"coinCombo":3,"score":100}]})"};
        if (target.find("getNightSentinelData") != std::string::npos) return Reply{200, R"({"serverVersion":"potatus"})"};
        return Reply{200, R"({"playerData":[],"generalData":{"nameSet":false}})"};
    });
    Prepare("lower", server.Url(), Stats);
    Boot();
    ASSERT_TRUE(Settle(1));
    // Set in memory only, so a key found in the store at the end could only have been written
    // because of the answer.
    Board().bestScore = 900;
    Board().bestCoinCombo = 5;
    Board().bestBelt = 4;
    Board().Open();
    // Version, post and page: the post does go out, since the player's 2500 is above the best
    // score of 900.
    ASSERT_TRUE(Settle(3));
    EXPECT_EQ(Board().bestScore, 900);
    EXPECT_EQ(Board().bestCoinCombo, 5);
    EXPECT_EQ(Board().bestBelt, 4);
    EXPECT_FALSE(h->Store().HasKey(LeaderboardsManager::BestScoreKey));
    EXPECT_FALSE(h->Store().HasKey(LeaderboardsManager::BestBeltKey));
    EXPECT_FALSE(h->Store().HasKey(LeaderboardsManager::BestCoinComboKey));
}

TEST_F(OnlineTest, TheVersionGate) {
    // Differs from the version the client expects, which is enough to close the leaderboard.
    ScriptedServer server([](const std::string&) { return Reply{200, R"({"serverVersion":"newerOne"})"}; });
    Prepare("version", server.Url());
    Boot();
    ASSERT_TRUE(Settle(1));
    Board().Open();
    h->Step();
    EXPECT_FALSE(Board().isOpen);
    EXPECT_TRUE(Board().wrongVersionPopup->ActiveSelf());
    EXPECT_EQ(Board().versionPopText->text,
              Korvan::LanguageManager::Text("leaderboardsReset") + "\n" + Korvan::LanguageManager::Text("pleaseUpdate"));
    // Still only the request from the boot: with the wrong version, opening neither posts nor
    // fetches a page.
    EXPECT_EQ(Net().SentCount(), 1u);
    Board().CloseVersionPopup();
    EXPECT_FALSE(Board().wrongVersionPopup->ActiveSelf());
}

// Hostile or broken answers: the client never crashes, never corrupts the saved champion, and
// a failed champion request leaves the version unknown (the screen then offers to try again).
TEST_F(OnlineTest, HostileChampionAnswersNeverCorruptTheSavedChampion) {
    // Has to match the champion written into the player record below, since most cases expect it
    // back unchanged.
    const std::vector<std::string> saved = {"old", "Aiko", "sword2h1", "viking", "17"};
    struct Case {
        const char* name;
        Reply reply;
        bool versionKnown;
        std::vector<std::string> expected;
    };
    // An answer that can't be read or has members of the wrong type is refused whole, version
    // included. One that is well formed but lacks the champion, or gives a belt of -3, still makes
    // the version known. Unknown items are stored as empty texts, and the rest of that champion is
    // kept.
    const std::vector<Case> cases = {
        {"not JSON", {200, "<html>hello</html>"}, false, saved},
        {"a list", {200, "[1,2,3]"}, false, saved},
        {"missing members", {200, R"({"serverVersion":"potatus"})"}, true, saved},
        {"wrong types", {200, R"({"serverVersion":"potatus","result":"yes","deviceId":7})"}, false, saved},
        {"a huge name", {200, R"({"serverVersion":"potatus","result":true,"deviceId":"x","name":")" + std::string(5000, 'n') + R"("})"}, false, saved},
        {"a negative belt", {200, Champion("rival", "Botan", -3)}, true, saved},
        {"a server error", {500, R"({"error":"x"})"}, false, saved},
        {"an endless body", {200, "", 0, true}, false, saved},
        {"too slow", {200, Champion("rival", "Botan"), 700}, false, saved},
        {"unknown items", {200, R"({"serverVersion":"potatus","result":true,"deviceId":"rival","name":"Botan","weapon":"laser9","hat":"crown99","beltLevel":20})"},
         true, {"rival", "Botan", "", "", "20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server([&](const std::string&) { return c.reply; });
        Prepare("hostile", server.Url(), R"("nightSentinelData":["old","Aiko","sword2h1","viking","17"])");
        // Boots through the harness so that the time limit can still be changed before the wait.
        // The slow answer takes 700 ms against a limit of 300 ms.
        h->Boot();
        // Only the slow answer meets a short time limit, so a busy machine cannot fail the others.
        if (std::string(c.name) == "too slow") Net().defaults.totalTimeoutMs = 300;
        ASSERT_TRUE(Settle(1));
        EXPECT_EQ(Board().serverVersion.has_value(), c.versionKnown);
        EXPECT_EQ(Record().nightSentinelData, c.expected);
        h.reset();
    }
    // A connection dropped without an answer.
    DroppingServer dropping;
    Prepare("hostile", dropping.Url(), R"("nightSentinelData":["old","Aiko","sword2h1","viking","17"])");
    Boot();
    ASSERT_TRUE(Settle(1));
    // No answer at all is treated like an unreadable one: the version stays unknown and the saved
    // champion stays.
    EXPECT_FALSE(Board().serverVersion);
    EXPECT_EQ(Record().nightSentinelData, saved);
    // The screen then shows the pop-up and asks again: the only retry.
    Board().Open();
    EXPECT_TRUE(Board().wrongVersionPopup->ActiveSelf());
    // An unknown version has its own text, different from the one for a wrong version, because
    // here trying again can help.
    EXPECT_EQ(Board().versionPopText->text,
              Korvan::LanguageManager::Text("cantFetchData") + "\n" + Korvan::LanguageManager::Text("pleaseTryAgain"));
    // The second request is the one that opening the screen has started.
    ASSERT_TRUE(Settle(2));
}

TEST_F(OnlineTest, HostilePagesLeaveTheScreenSafe) {
    // The server's script reads this by reference, so a new text takes effect with the next
    // request. It is declared before the server because the script uses it as long as the server
    // runs.
    std::string page;
    ScriptedServer server([&](const std::string& target) {
        if (target.find("getNightSentinelData") != std::string::npos) return Reply{200, R"({"serverVersion":"potatus"})"};
        return Reply{200, page};
    });
    nlohmann::json many = nlohmann::json::array();
    // Each row has a valid form, the same as in the accepted page at the end, so only their number
    // can get this page refused.
    for (int i = 0; i < 5000; ++i) many.push_back({{"id", "p"}, {"name", "n"}, {"ranking", i}});
    // One bad part is enough to refuse the whole page, even when the rest is well formed, as with
    // the reward given as a number where a text is expected.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{"},
        {"no generalData", R"({"playerData":[]})"},
        {"rows not a list", R"({"playerData":{"a":1},"generalData":{}})"},
        {"a row of the wrong type", R"({"playerData":[{"score":"lots"}],"generalData":{"nameSet":true}})"},
        {"too many rows", nlohmann::json{{"playerData", many}, {"generalData", {{"nameSet", true}}}}.dump()},
        {"a reward of the wrong type", R"({"playerData":[],"generalData":{"nameSet":true,"rewardString":50000}})"},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        page = body;
        Prepare("pages", server.Url());
        Boot();
        ASSERT_TRUE(Settle(1));
        // Taken before the screen opens, so that a reward from a refused page would show as a
        // difference.
        const int coins = Record().coins;
        Board().Open();
        ASSERT_TRUE(Settle(2));
        // A refused page leaves no ranking data and no rows, not even those that came before the
        // faulty one.
        EXPECT_FALSE(Board().rankingInfo);
        EXPECT_TRUE(Board().rankContainers.empty());
        EXPECT_EQ(Record().coins, coins);
        h.reset();
    }
    // Parsable but wild: a centre far outside the page and rankings at the ends of the range.
    page = R"({"playerData":[{"id":"a","name":"Aiko","ranking":2147483647},{"id":"b","name":"Botan","ranking":-2147483648}],
               "generalData":{"nameSet":true,"midPos":99999}})";
    Prepare("pages", server.Url());
    Boot();
    ASSERT_TRUE(Settle(1));
    Board().Open();
    ASSERT_TRUE(Settle(2));
    ASSERT_EQ(Board().rankContainers.size(), 2u);
    // The frames after the rows are built matter too, since the screen goes on running with the
    // centre outside the list.
    h->Step(5);
    EXPECT_TRUE(Board().isOpen);
}

} // namespace
} // namespace onlinetest
