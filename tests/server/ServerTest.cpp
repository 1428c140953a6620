// The server's rules and its defences, over the service and over real HTTP on loopback.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/HttpServer.h"
#include "server/LeaderboardService.h"
#include "server/SqliteStorage.h"

namespace {

using namespace rrserver;
using nlohmann::json;

// Tests the leaderboard at three levels: the service called directly over an in-memory database,
// the HTTP server on a loopback port with its own thread, and, if a binary is configured, the real
// executable as a child process. Ranking, names, rewards and plausibility are checked on the
// service, while statuses, rate limits and shutdown are checked from the client's side. The HTTP
// tests must start their server before sending anything, and it has to be stopped before its
// thread is joined.
struct Fixture {
    SqliteStorage storage{":memory:"};
    std::vector<std::string> logged;
    // Declared after storage and logged because it uses both: members are built in this order and
    // destroyed in reverse.
    LeaderboardService service{storage, {}};
    Fixture() {
        // The callback captures this, so a Fixture must stay where it was built and not be copied
        // or moved.
        service.log = [this](const std::string& line) { logged.push_back(line); };
    }
    wire::RankingInfo Page(const std::string& id, Ranking ranking = Ranking::Score, bool isPlayer = true,
                           std::optional<std::string> name = std::nullopt) {
        return service.Page(PageRequest{isPlayer, id, ranking, std::move(name)});
    }
    // Registers the name through a page request, then posts the result. The default belt of 1 is
    // too low for a champion, so a test that wants one has to pass a higher belt.
    void Player(const std::string& id, const std::string& name, int score, int belt = 1) {
        Page(id, Ranking::Score, true, name);
        service.Post(PostRequest{id, score, 0, belt, std::string("potatus")});
    }
};

TEST(ServiceTest, APageIsCentredOnTheRequestedPlayerWithRankingsFromOne) {
    Fixture f;
    // Scores fall as i rises, so player i has rank i + 1: p60 gets (200 - 60) * 50 = 7000 and rank
    // 61. The two added letters, i % 26 and i / 26, keep the names distinct; p60 is "Nameic".
    for (int i = 0; i < 120; ++i) f.Player("p" + std::to_string(i), "Name" + std::string(1, 'a' + i % 26) + std::string(1, 'a' + i / 26), (200 - i) * 50);
    const wire::RankingInfo info = f.Page("p60");
    ASSERT_TRUE(info.generalData.nameSet);
    ASSERT_EQ(info.playerData.size(), 2u * LeaderboardService::PageRadius + 1);
    const auto& mid = info.playerData[static_cast<std::size_t>(info.generalData.midPos)];
    EXPECT_EQ(mid.id, "p60");
    EXPECT_EQ(mid.ranking, 61);
    // Rank 61 in the middle and 11 in front means 50 players on either side, so a full page has
    // 101 rows.
    EXPECT_EQ(info.playerData.front().ranking, 11);
    // Near the end the page stops at the last player.
    EXPECT_EQ(f.Page("p100").playerData.back().ranking, 120);
    // Near the top the page starts at rank 1 and the player sits where it is.
    const wire::RankingInfo top = f.Page("p2");
    // midPos is an index from zero into the rows, so rank 3 sits at position 2.
    EXPECT_EQ(top.generalData.midPos, 2);
    EXPECT_EQ(top.playerData.front().ranking, 1);
    // Centred on someone else, the requester is assumed named.
    const wire::RankingInfo other = f.Page("p100", Ranking::Score, false);
    EXPECT_TRUE(other.generalData.nameSet);
    EXPECT_EQ(other.playerData[static_cast<std::size_t>(other.generalData.midPos)].id, "p100");
}

TEST(ServiceTest, NamesRewardsAndTheChampion) {
    Fixture f;
    // Unnamed: no rows, nameSet false; a taken name leaves the player unnamed.
    EXPECT_FALSE(f.Page("me").generalData.nameSet);
    f.Player("other", "Kenji", 500, 18);
    // The name differs from the taken one only in case, so names have to be compared without
    // regard to case.
    const auto taken = f.Page("me", Ranking::Score, true, std::string("kenji"));
    EXPECT_FALSE(taken.generalData.nameSet);
    EXPECT_EQ(taken.generalData.messageString, "nameTaken");
    EXPECT_TRUE(f.Page("me", Ranking::Score, true, std::string("Aiko")).generalData.nameSet);
    // Rewards once, on the player's own page only.
    f.storage.GrantReward("me", "50kCoins");
    f.storage.GrantReward("me", "allItems");
    // The order of these three pages matters. The first is not the player's own page and must not
    // use up the rewards, the second delivers both joined by a semicolon, and the third finds none
    // left.
    EXPECT_FALSE(f.Page("me", Ranking::Score, false).generalData.rewardString);
    EXPECT_EQ(f.Page("me").generalData.rewardString, "50kCoins;allItems");
    EXPECT_FALSE(f.Page("me").generalData.rewardString);
    // The champion: the best top-belt result.
    wire::NightSentinelData champion = f.service.Champion();
    EXPECT_EQ(champion.serverVersion, "potatus");
    ASSERT_TRUE(champion.result);
    EXPECT_EQ(champion.deviceId, "other");
    EXPECT_EQ(champion.name, "Kenji");
    EXPECT_EQ(champion.beltLevel, 18);
    // A score of 0 at belt 21 replaces 500 at belt 18, so the belt counts before the score.
    f.service.Post(PostRequest{"me", 0, 0, 21, std::nullopt});
    EXPECT_EQ(f.service.Champion().deviceId, "me");
}

TEST(ServiceTest, NoChampionBelowTheTopBelt) {
    Fixture f;
    f.Player("a", "Aspen", 100, 15);
    // Belt 15 is not enough, whereas 18 is in the test above. The answer still carries the server
    // version, with the player fields left empty.
    const auto champion = f.service.Champion();
    EXPECT_FALSE(champion.result);
    EXPECT_FALSE(champion.deviceId);
    EXPECT_EQ(champion.serverVersion, "potatus");
}

TEST(ServiceTest, ImplausiblePostsAndOtherVersionsAreRefusedAndLogged) {
    Fixture f;
    // Each row has one value out of line: a score of 1510, though 1550 is accepted at the end,
    // then a huge score, combo and belt. A different client version gets 426 instead of 422, while
    // the row without a version is refused for its belt.
    const struct {
        PostRequest post;
        int status;
    } cases[] = {
        {{"a", 1510, 0, 0, std::string("potatus")}, 422},
        {{"a", 50'000'000, 0, 0, std::string("potatus")}, 422},
        {{"a", 100, 99'999, 0, std::string("potatus")}, 422},
        {{"a", 100, 0, 99'999, std::nullopt}, 422},
        {{"a", 100, 0, 0, std::string("oldversion")}, 426},
    };
    for (const auto& c : cases) {
        try {
            f.service.Post(c.post);
            // Records the failure without leaving the loop, so the other rows are still tried. An
            // exception of another type is not caught and fails the test.
            ADD_FAILURE() << "accepted score " << c.post.score;
        } catch (const RefusedError& e) {
            EXPECT_EQ(e.status, c.status);
        }
    }
    EXPECT_EQ(f.logged.size(), std::size(cases));
    // A refused post must leave no player behind, and the valid post below shows that earlier
    // refusals do not block the same id.
    EXPECT_FALSE(f.storage.Find("a"));
    EXPECT_EQ(f.service.Post({"a", 1550, 3, 2, std::string("potatus")}).data.front().score, 1550);
}

// A storage that fails the way a broken disk would, with SQL in its message.
class FailingStorage : public SqliteStorage {
public:
    FailingStorage() : SqliteStorage(":memory:") {}
    // Only this call fails; the rest works on a real in-memory database. The HTTP test searches
    // response bodies for "SELECT" and "syntax", so both words must stay in this message.
    std::optional<rrserver::Player> Find(const std::string&) override {
        throw StorageError("find: near \"SELECT id, name FROM players\": syntax error");
    }
};

class HttpTest : public ::testing::Test {
protected:
    void Start(Storage& storage, HttpServer::Options options) {
        service = std::make_unique<LeaderboardService>(storage, LeaderboardService::Config{});
        service->log = [](const std::string&) {};
        // Port 0 lets the system pick a free port, so the client can be created only after Bind,
        // when Port() has a value.
        options.port = 0;
        server = std::make_unique<HttpServer>(*service, options);
        ASSERT_TRUE(server->Bind());
        // Serve occupies its thread until the server is stopped, so it cannot run on the test's
        // own thread.
        thread = std::thread([this] { server->Serve(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
    }
    // Stop comes first, or join would wait for a Serve that does not return. Both checks allow for
    // a test that has already joined the thread and dropped the server.
    void TearDown() override {
        if (server) server->Stop();
        if (thread.joinable()) thread.join();
    }
    std::unique_ptr<LeaderboardService> service;
    std::unique_ptr<HttpServer> server;
    std::thread thread;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(HttpTest, ErrorsAreJsonWithTheirStatusAndNeverShowInternals) {
    FailingStorage storage;
    Start(storage, {});
    const struct {
        std::string method, path;
        int status;
    } cases[] = {
        {"GET", "/nope", 404},
        {"GET", "/getLeaderboardData.php?isPlayer=maybe&playerId=a&rankingType=score", 400},
        {"POST", "/getNightSentinelData.php", 405},
        {"GET", "/getLeaderboardData.php?isPlayer=true&playerId=a&rankingType=score", 500},
    };
    for (const auto& c : cases) {
        auto result = c.method == "GET" ? client->Get(c.path.c_str()) : client->Post(c.path.c_str(), "", "text/plain");
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->status, c.status) << c.path;
        // With exceptions turned off, a body that is not JSON gives a discarded value, so the next
        // assertion fails and prints the body.
        const json body = json::parse(result->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << result->body;
        EXPECT_EQ(body.value("status", 0), c.status);
        EXPECT_TRUE(body.contains("error"));
        EXPECT_EQ(result->body.find("SELECT"), std::string::npos);
        EXPECT_EQ(result->body.find("syntax"), std::string::npos);
    }
    // A request with a body is refused before the body is read.
    httplib::Headers headers;
    // The same path without a body succeeds first, which ties the 413 below to the body alone. It
    // works with this storage because the champion does not depend on Find.
    auto big = client->Get("/getNightSentinelData.php", headers);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 200);
    httplib::Request withBody;
    withBody.method = "GET";
    withBody.path = "/getNightSentinelData.php";
    withBody.body = std::string(64 * 1024, 'x');
    withBody.set_header("Content-Length", std::to_string(withBody.body.size()));
    auto refused = client->send(withBody);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 413);
}

TEST_F(HttpTest, RateLimitsPerAddressAndPerPlayer) {
    SqliteStorage storage(":memory:");
    HttpServer::Options options;
    // The address may burst to 8 requests and one player to 3, with low refill rates so that the
    // bursts decide the counts below.
    options.addressRate = 1.0;
    options.addressBurst = 8.0;
    options.idRate = 1.0;
    options.idBurst = 3.0;
    Start(storage, options);
    int ok = 0, limited = 0;
    for (int i = 0; i < 5; ++i) {
        auto r = client->Get("/postUpdatedData.php?playerId=same&score=100&coinCombo=1&belt=1");
        ASSERT_TRUE(r);
        (r->status == 200 ? ok : limited) += 1;
        if (r->status == 429) {
            EXPECT_EQ(r->get_header_value("Retry-After"), "1");
        }
    }
    EXPECT_EQ(ok, 3);
    EXPECT_EQ(limited, 2);
    // Other players from the same address go on until the address runs out too.
    int addressOk = 0;
    // Each request has a new id, so only the address limit can apply. All five requests above
    // counted against it, even the two refused ones, which leaves 8 - 5 = 3 of these six.
    for (int i = 0; i < 6; ++i) {
        auto r = client->Get(("/postUpdatedData.php?playerId=p" + std::to_string(i) + "&score=100&coinCombo=1&belt=1").c_str());
        ASSERT_TRUE(r);
        if (r->status == 200) ++addressOk;
    }
    EXPECT_EQ(addressOk, 3);
}

TEST_F(HttpTest, AStopRightAfterStartingIsNeverLost) {
    SqliteStorage storage(":memory:");
    for (int i = 0; i < 20; ++i) {
        Start(storage, {});
        // A lost stop would show as a hang in the join below; repeating the round 20 times varies
        // how far the new thread has got.
        server->Stop(); // often before the listening loop has begun
        thread.join();
        // The next Start replaces the service before the server, so the server that uses the old
        // service has to go first.
        server.reset();
    }
}

#ifdef RR_SERVER_BINARY
// The real executable: SIGTERM finishes cleanly and everything posted is in the file.
TEST(ServerProcessTest, SigtermStopsGracefullyAndKeepsEveryPost) {
    const std::string db = ::testing::TempDir() + "/leaderboard-sigterm-" + std::to_string(getpid()) + ".db";
    // SQLite may keep recent writes in the -wal and -shm side files, so they are removed with the
    // database, or old rows could pass for new ones.
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((db + suffix).c_str());
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        const int devnull = ::open("/dev/null", 1);
        dup2(devnull, STDERR_FILENO);
        execl(RR_SERVER_BINARY, RR_SERVER_BINARY, "--port", "0", "--db", db.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    // With the parent's write end closed, fgets sees the end of the stream if the child dies
    // early, instead of waiting forever.
    close(out[1]);
    char line[128] = {};
    FILE* stream = fdopen(out[0], "r");
    ASSERT_NE(fgets(line, sizeof(line), stream), nullptr);
    const std::string text(line);
    // The child's first line doubles as its ready signal and ends with the port: for a line ending
    // in ":40123", the digits after the last colon give 40123.
    const int port = std::stoi(text.substr(text.rfind(':') + 1));
    {
        httplib::Client client("127.0.0.1", port);
        for (int i = 0; i < 20; ++i) {
            auto r = client.Get(("/postUpdatedData.php?playerId=g" + std::to_string(i) + "&score=" + std::to_string(i * 50) +
                                 "&coinCombo=1&belt=1&clientVersion=potatus").c_str());
            ASSERT_TRUE(r);
            ASSERT_EQ(r->status, 200);
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    // The child must be gone before the file is reopened. Its output pipe stays open until then,
    // so a late line cannot hit a closed pipe.
    waitpid(child, &status, 0);
    fclose(stream);
    // False if the signal itself ended the process, so this shows that SIGTERM was handled and led
    // to a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    SqliteStorage reopened(db);
    for (int i = 0; i < 20; ++i) {
        const auto found = reopened.Find("g" + std::to_string(i));
        ASSERT_TRUE(found) << i;
        EXPECT_EQ(found->score, i * 50);
    }
    reopened.Close();
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((db + suffix).c_str());
}
#endif

} // namespace
