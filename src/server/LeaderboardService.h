#pragma once
// What the server answers, apart from HTTP: the champion, pages and posts over a Storage.
//
// Its choices:
//  - Rankings by belt level, coin combo or score; only players with a name are ranked.
//  - A page holds up to PageRadius rows above the requested player, the player, and
//    PageRadius below (an unranked id gets the top 2 * PageRadius + 1). The game asks for a
//    new page once the row in the middle of its screen is more than 40 places from the page's
//    centre, so 50 keeps the rows it scrolls into present.
//  - `nameSet` is whether the requesting player has a name; a page centred on someone else
//    (isPlayer false) comes from a player who already has one. A name is registered on the
//    requesting player's page only, once, unique regardless of case; a taken name leaves the
//    player unnamed (the game asks again) with messageString "nameTaken".
//  - The champion is the first of the belt ranking when that belt level is a top-belt result
//    (above 15). Posts carry no equipment, so the champion wears the weapon and hat the server
//    is configured with.
//  - Rewards granted to a player (by the operator) are handed out once, on that player's next
//    own page, joined by ";".
//  - Best values never decrease. A post whose values could not have been earned is refused
//    and logged; so is a post from a client speaking another protocol version.
#include <functional>
#include <string>

#include "server/RequestParser.h"
#include "server/Storage.h"
#include "wire/LeaderboardRecords.h"

namespace rrserver {

struct Plausibility {
    int maxScore = 10'000'000;
    int scoreStep = 50; // every kill is worth 100 or 150
    int maxCoinCombo = 5'000;
    int maxBelt = 16 + 10'000; // above 15 the belt level is hits landed at the top belt
};

class LeaderboardService {
public:
    static constexpr int PageRadius = 50;
    static constexpr int TopBeltLevel = 15; // above it a belt level is a top-belt result

    struct Config {
        std::string championWeapon = "sword2h9";
        std::string championHat = "monklin";
        Plausibility plausibility;
    };

    // A refused request: its HTTP status and the message for the answer.
    struct Refusal {
        int status;
        std::string message;
    };

    LeaderboardService(Storage& storage, Config config);

    wire::NightSentinelData Champion();
    wire::RankingInfo Page(const PageRequest& request);
    // The answer, or a Refusal (as an exception) for a post that is not plausible.
    wire::PostResults Post(const PostRequest& request);

    // Why a post could not have been earned, or empty when it could.
    std::string Implausible(const PostRequest& request) const;

    // Where refusals and other notable events are written (stderr by default).
    std::function<void(const std::string&)> log;

private:
    Storage& storage;
    Config config;
};

class RefusedError : public std::runtime_error {
public:
    RefusedError(int statusValue, const std::string& message) : std::runtime_error(message), status(statusValue) {}
    int status;
};

// The rewards the game understands.
bool KnownReward(const std::string& reward);

} // namespace rrserver
