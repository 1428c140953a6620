#pragma once
// Where the leaderboard keeps its players. One interface, two engines: SQLite (one file, the
// embedded default) and Redis sorted sets (for more than one machine). Both give the same
// answers; the shared storage test suite holds them to it.
//
// Rankings: only players with a registered name are ranked. Each ranking orders by its value,
// highest first; equal values order by player id, so every engine and every request agrees on
// one order. Ranks count from 0. Best values only ever rise.
//
// Every operation is safe to call from several threads at once.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rrserver {

enum class Ranking { BeltLevel, CoinCombo, Score };
inline constexpr Ranking AllRankings[] = {Ranking::BeltLevel, Ranking::CoinCombo, Ranking::Score};
const char* RankingColumn(Ranking ranking); // "beltLevel", "coinCombo", "score"

struct Player {
    std::string id;
    std::string name; // empty: no name registered
    int beltLevel = 0;
    int coinCombo = 0;
    int score = 0;
    int Value(Ranking ranking) const;
};

struct Bests {
    int beltLevel = 0;
    int coinCombo = 0;
    int score = 0;
};

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Storage {
public:
    virtual ~Storage() = default;

    // Raises the player's best values to at least the given ones (creating the player) and
    // returns the bests held afterwards.
    virtual Bests Post(const std::string& id, int score, int coinCombo, int belt) = 0;
    virtual std::optional<Player> Find(const std::string& id) = 0;

    enum class NameResult { Registered, AlreadyNamed, Taken };
    // Gives a player without a name this name (creating the player). Names are unique without
    // regard to letter case.
    virtual NameResult RegisterName(const std::string& id, const std::string& name) = 0;

    // The rank of a named player, or nothing for an unknown or unnamed one.
    virtual std::optional<std::int64_t> RankOf(Ranking ranking, const std::string& id) = 0;
    // Up to `before` ranked players just above the given one (nearest last) and up to `after`
    // from it downwards, itself first. The id must be ranked.
    virtual std::vector<Player> Around(Ranking ranking, const Player& player, int before, int after) = 0;
    // The first `count` ranked players.
    virtual std::vector<Player> Top(Ranking ranking, int count) = 0;
    virtual std::int64_t RankedCount() = 0;

    // Rewards waiting for a player, handed out once: Take returns them and clears them in one
    // step, so two requests never both receive the same reward.
    virtual void GrantReward(const std::string& id, const std::string& reward) = 0;
    virtual std::vector<std::string> TakeRewards(const std::string& id) = 0;

    // Writes what is buffered and closes cleanly (the graceful shutdown); idempotent.
    virtual void Close() = 0;
};

} // namespace rrserver
