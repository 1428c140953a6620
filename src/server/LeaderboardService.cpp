/*
 * Answers the three leaderboard requests from the storage: the champion, a page of a ranking, and
 * a posted result. Page may also register a name and hand out rewards before it reads the rows, so
 * the order of its steps matters. Post checks the client version and the plausibility of the
 * values before anything is stored, and refuses with RefusedError, which HttpServer::Handle turns
 * into an answer with that status.
 */
#include "server/LeaderboardService.h"

#include <iostream>

namespace rrserver {

// The match is exact, including upper and lower case.
bool KnownReward(const std::string& reward) { return reward == "allItems" || reward == "coinDoubler" || reward == "50kCoins"; }

LeaderboardService::LeaderboardService(Storage& storageValue, Config configValue)
    : log([](const std::string& line) { std::cerr << line << '\n'; }), storage(storageValue), config(std::move(configValue)) {}

wire::NightSentinelData LeaderboardService::Champion() {
    wire::NightSentinelData data;
    data.serverVersion = wire::ClientVersion;
    const std::vector<Player> top = storage.Top(Ranking::BeltLevel, 1);
    // The best player must be strictly above TopBeltLevel to count as champion; otherwise the
    // answer carries just the version.
    if (top.empty() || top.front().beltLevel <= TopBeltLevel) return data;
    const Player& champion = top.front();
    data.result = true;
    data.deviceId = champion.id;
    data.name = champion.name;
    // Weapon and hat come from the configuration, not from the player's record.
    data.weapon = config.championWeapon;
    data.hat = config.championHat;
    data.beltLevel = champion.beltLevel;
    return data;
}

wire::RankingInfo LeaderboardService::Page(const PageRequest& request) {
    wire::RankingInfo info;
    if (request.isPlayer && request.name) {
        // Registration comes before Find, so the player read below already has the new name. A
        // taken name sets a message but does not stop the request: a player with an earlier name
        // still gets a page.
        const auto result = storage.RegisterName(request.playerId, *request.name);
        if (result == Storage::NameResult::Taken) info.generalData.messageString = "nameTaken";
        else if (result == Storage::NameResult::Registered) log("[names] " + request.playerId + " is now " + *request.name);
    }
    const std::optional<Player> player = storage.Find(request.playerId);
    const bool named = player && !player->name.empty();
    // Requests that are not marked as the player's own report the name as set, whatever the
    // storage holds.
    info.generalData.nameSet = request.isPlayer ? named : true;
    info.nameSet = info.generalData.nameSet;
    if (request.isPlayer) {
        std::string rewards;
        // Done before the return for unnamed players, so they get their rewards too. Several are
        // joined as in "allItems;coinDoubler".
        for (const std::string& reward : storage.TakeRewards(request.playerId)) {
            if (!rewards.empty()) rewards += ';';
            rewards += reward;
        }
        if (!rewards.empty()) {
            info.generalData.rewardString = rewards;
            log("[rewards] " + request.playerId + " received " + rewards);
        }
    }
    if (request.isPlayer && !named) return info;

    // Without a name there is no rank, and a request for someone else then falls back to the top
    // of the list. A rank also implies that player is set, which the dereference below relies on.
    const std::optional<std::int64_t> rank = named ? storage.RankOf(request.ranking, request.playerId) : std::nullopt;
    std::vector<Player> rows;
    std::int64_t firstRank = 0;
    if (rank) {
        rows = storage.Around(request.ranking, *player, PageRadius, PageRadius + 1);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == request.playerId) {
                info.generalData.midPos = static_cast<int>(i);
                // Works back from the player's own row to the row at index 0. With a rank of 7 at
                // index 3, firstRank is 4, and the added 1 below numbers the rows 5, 6, 7 and, for
                // the player, 8. A top list starts from 0, so its first row is 1.
                firstRank = *rank - static_cast<std::int64_t>(i);
            }
    } else {
        rows = storage.Top(request.ranking, 2 * PageRadius + 1);
    }
    info.playerData.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        wire::PlayerData row;
        row.id = rows[i].id;
        row.name = rows[i].name;
        row.beltLevel = rows[i].beltLevel;
        row.coinCombo = rows[i].coinCombo;
        row.score = rows[i].score;
        row.ranking = static_cast<int>(firstRank + static_cast<std::int64_t>(i) + 1);
        info.playerData.push_back(std::move(row));
    }
    return info;
}

// Returns the first reason found, or an empty string for a plausible post. The maxima themselves
// are still allowed.
std::string LeaderboardService::Implausible(const PostRequest& request) const {
    const Plausibility& p = config.plausibility;
    if (request.score > p.maxScore) return "score above " + std::to_string(p.maxScore);
    // A step of 0 switches the check off and also keeps the remainder from dividing by zero. With
    // a step of 10, 120 passes and 125 does not.
    if (p.scoreStep > 0 && request.score % p.scoreStep != 0) return "score not a multiple of " + std::to_string(p.scoreStep);
    if (request.coinCombo > p.maxCoinCombo) return "coin combo above " + std::to_string(p.maxCoinCombo);
    if (request.belt > p.maxBelt) return "belt level above " + std::to_string(p.maxBelt);
    return {};
}

wire::PostResults LeaderboardService::Post(const PostRequest& request) {
    // A post that names no version is let through.
    if (request.clientVersion && *request.clientVersion != wire::ClientVersion) {
        log("[refused] " + request.playerId + ": client version " + *request.clientVersion);
        throw RefusedError(426, "this client version is no longer served; please update the game");
    }
    if (const std::string why = Implausible(request); !why.empty()) {
        log("[refused] " + request.playerId + ": implausible post (" + why + "): score=" + std::to_string(request.score) +
            " coinCombo=" + std::to_string(request.coinCombo) + " belt=" + std::to_string(request.belt));
        // The exact limit goes to the log alone; the client gets a general message.
        throw RefusedError(422, "these values could not have been earned");
    }
    const Bests bests = storage.Post(request.playerId, request.score, request.coinCombo, request.belt);
    wire::PostResults results;
    // The answer holds the bests returned by the storage, not the posted values. The order here is
    // belt, combo, score, the reverse of the storage call above.
    results.data.push_back(wire::PostData{bests.beltLevel, bests.coinCombo, bests.score});
    return results;
}

} // namespace rrserver
