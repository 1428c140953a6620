// Hostile request lines never reach the storage: each is refused with its status.
#include <random>

#include <gtest/gtest.h>

#include "server/RequestParser.h"

namespace {

using namespace rrserver;

// Checks the parser on its own, without a server or storage: a method and a target go in, and a
// variant comes out that holds one of three request types or an error. Folding that variant to a
// number, 200 for a parsed request and the error's own status otherwise, lets accepted and refused
// input be compared alike. Fixed examples pin down the valid requests and the status of each bad
// one, then a seeded fuzz mutates valid requests and checks the limits of whatever still parses.
int StatusOf(const ParsedRequest& parsed) {
    if (const auto* error = std::get_if<RequestError>(&parsed)) return error->status;
    return 200;
}

TEST(RequestParserTest, TheGamesOwnRequestsParse) {
    EXPECT_TRUE(std::holds_alternative<ChampionRequest>(RequestParser::Parse("GET", "/getNightSentinelData.php")));
    const auto page = RequestParser::Parse("GET", "/getLeaderboardData.php?isPlayer=true&playerId=ab12&rankingType=coinCombo&name=Kenji");
    ASSERT_TRUE(std::holds_alternative<PageRequest>(page));
    EXPECT_TRUE(std::get<PageRequest>(page).isPlayer);
    EXPECT_EQ(std::get<PageRequest>(page).ranking, Ranking::CoinCombo);
    EXPECT_EQ(std::get<PageRequest>(page).name, "Kenji");
    const auto post = RequestParser::Parse("GET", "/postUpdatedData.php?playerId=ab12&score=1500&coinCombo=7&belt=17&clientVersion=potatus");
    ASSERT_TRUE(std::holds_alternative<PostRequest>(post));
    EXPECT_EQ(std::get<PostRequest>(post).score, 1500);
    EXPECT_EQ(std::get<PostRequest>(post).belt, 17);
    EXPECT_EQ(std::get<PostRequest>(post).clientVersion, "potatus");
    const auto eclipse = RequestParser::Parse("GET", "/postUpdatedData.php?playerId=ab12&score=0&coinCombo=0&belt=20");
    ASSERT_TRUE(std::holds_alternative<PostRequest>(eclipse));
    // A version that is left out gives an empty optional and is accepted, unlike "clientVersion="
    // with an empty value, which the table below expects to be refused.
    EXPECT_FALSE(std::get<PostRequest>(eclipse).clientVersion);
}

TEST(RequestParserTest, HostileRequestsAreRefusedWithTheirStatus) {
    const std::string page = "/getLeaderboardData.php?";
    const std::string post = "/postUpdatedData.php?";
    // The status tells which check failed: 404 for an unknown path, 405 for a known path with
    // another method, 400 for a bad query and 414 for a target that is too long. The last row is
    // also a malformed query, so length has to win over the 400. Among the numbers, 9999999999
    // exceeds a 32-bit int, whose maximum is 2147483647, while 1e9 and 0x10 are numbers only to a
    // lenient conversion. %zz and %2 are broken escapes, but %0A and %00 are well-formed ones for
    // control characters.
    const struct {
        const char* method;
        std::string target;
        int status;
    } cases[] = {
        {"GET", "/etc/passwd", 404},
        {"GET", "/getNightSentinelData.php/../x", 404},
        {"POST", "/getNightSentinelData.php", 405},
        {"DELETE", page + "isPlayer=true&playerId=a&rankingType=score", 405},
        {"GET", "/getNightSentinelData.php?x=1", 400},
        {"GET", page + "isPlayer=TRUE&playerId=a&rankingType=score", 400},
        {"GET", page + "isPlayer=true&playerId=a&rankingType=level", 400},
        {"GET", page + "isPlayer=true&rankingType=score", 400},
        {"GET", page + "isPlayer=true&playerId=a&rankingType=score&playerId=b", 400},
        {"GET", page + "isPlayer=true&playerId=a%27%3B%20DROP%20TABLE%20players%3B--&rankingType=score", 400},
        {"GET", page + "isPlayer=true&playerId=" + std::string(65, 'a') + "&rankingType=score", 400},
        {"GET", page + "isPlayer=true&playerId=&rankingType=score", 400},
        {"GET", page + "isPlayer=true&playerId=a&rankingType=score&name=Ken", 400},
        {"GET", page + "isPlayer=true&playerId=a&rankingType=score&name=Kenji1", 400},
        {"GET", page + "isPlayer=true&playerId=a&rankingType=score&name=%3Cb%3EKenji", 400},
        {"GET", page + "isPlayer=true&playerId=a&rankingType=score&name=" + std::string(17, 'k'), 400},
        {"GET", page + "isPlayer=false&playerId=a&rankingType=score&name=Kenji", 400},
        {"GET", page + "isPlayer=true&playerId=a&rankingType=score&admin=1", 400},
        {"GET", page + "isPlayer=true&playerId=a%0A&rankingType=score", 400},
        {"GET", page + "isPlayer=true&playerId=a%zz&rankingType=score", 400},
        {"GET", page + "isPlayer=true&playerId=a%2&rankingType=score", 400},
        {"GET", page + "isPlayer=true&&playerId=a&rankingType=score", 400},
        {"GET", page + "isPlayer&playerId=a&rankingType=score", 400},
        {"GET", post + "playerId=a&score=-5&coinCombo=0&belt=0", 400},
        {"GET", post + "playerId=a&score=1e9&coinCombo=0&belt=0", 400},
        {"GET", post + "playerId=a&score=9999999999&coinCombo=0&belt=0", 400},
        {"GET", post + "playerId=a&score=0x10&coinCombo=0&belt=0", 400},
        {"GET", post + "playerId=a&score=&coinCombo=0&belt=0", 400},
        {"GET", post + "playerId=a&score=10&coinCombo=0", 400},
        {"GET", post + "playerId=a&score=10&coinCombo=0&belt=0&clientVersion=", 400},
        {"GET", post + "playerId=a&score=10&coinCombo=0&belt=0&clientVersion=v1%00", 400},
        {"GET", post + "playerId=a&score=10&coinCombo=0&belt=0&name=Kenji", 400},
        {"GET", page + std::string(2000, 'a'), 414},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the cut to 120 characters keeps the
    // longest target out of the failure message.
    for (const auto& c : cases) EXPECT_EQ(StatusOf(RequestParser::Parse(c.method, c.target)), c.status) << c.target.substr(0, 120);
}

// A short fuzz: mutations of real requests and random bytes. Every input either parses into
// values that pass the checks or is refused with a 4xx; nothing throws or crashes.
TEST(RequestParserTest, FuzzedQueriesAreEitherValidOrRefused) {
    const std::vector<std::string> seeds = {
        "/getLeaderboardData.php?isPlayer=true&playerId=ab12&rankingType=coinCombo&name=Kenji",
        "/postUpdatedData.php?playerId=ab12&score=1500&coinCombo=7&belt=17&clientVersion=potatus",
        "/getNightSentinelData.php",
    };
    // Mixes the characters that give a query its structure with quotes, control bytes and bytes
    // above ASCII, so that edits often hit separators and escapes.
    const std::string alphabet = "%&=?+/.azAZ09-_~;'\"<> \x01\x7f\xff\xc3";
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    std::mt19937 random(12345);
    // n must not be zero, since it is a divisor; hence the checks for an empty target and the
    // size() + 1 below.
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    int accepted = 0;
    for (int i = 0; i < 30000; ++i) {
        std::string target = seeds[pick(seeds.size())];
        const int edits = 1 + static_cast<int>(pick(6));
        for (int e = 0; e < edits; ++e) {
            // An emptied target uses position 0, where inserting is still valid, so later edits
            // can make it grow again.
            const std::size_t at = target.empty() ? 0 : pick(target.size());
            switch (pick(4)) {
            case 0: if (!target.empty()) target[at] = alphabet[pick(alphabet.size())]; break;
            case 1: target.insert(at, 1, alphabet[pick(alphabet.size())]); break;
            case 2: if (!target.empty()) target.erase(at, 1 + pick(4)); break;
            // Copies a tail of the target into itself, which repeats parameters and makes long
            // targets. With "abcd", position 1 and a tail from 2, the result is "acdbcd".
            default: target.insert(at, target.substr(pick(target.size() + 1))); break;
            }
        }
        const ParsedRequest parsed = RequestParser::Parse("GET", target);
        const int status = StatusOf(parsed);
        ASSERT_TRUE(status == 200 || (status >= 400 && status < 500)) << target;
        if (const auto* page = std::get_if<PageRequest>(&parsed)) {
            // Only page and post requests are counted; a champion request also gives 200 but
            // carries no fields to check.
            ++accepted;
            ASSERT_TRUE(RequestParser::ValidId(page->playerId)) << target;
            if (page->name) {
                // The same bounds as in the table above, where names of 3 and 17 letters are
                // refused.
                ASSERT_TRUE(page->name->size() >= 4 && page->name->size() <= 16) << target;
            }
        } else if (const auto* post = std::get_if<PostRequest>(&parsed)) {
            ++accepted;
            ASSERT_TRUE(RequestParser::ValidId(post->playerId)) << target;
            // The parser only has to rule out negative values here; numbers too high to be
            // plausible are refused later by the service.
            ASSERT_TRUE(post->score >= 0 && post->coinCombo >= 0 && post->belt >= 0) << target;
        }
    }
    // The mutations are mild enough that some survive: the checks above were exercised.
    EXPECT_GT(accepted, 100);
}

} // namespace
