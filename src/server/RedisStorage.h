#pragma once
// Storage on Redis: each ranking is a sorted set (member: player id, score: minus the value, so
// the ascending order is the highest value first and equal values fall back to id order, the
// same order as the SQLite engine), each player a hash, names a hash of lower-case name to id,
// rewards a list per player. Every change that touches more than one key runs as one server
// side script, so concurrent requests never see half an update.
//
// All keys share the hash tag of the prefix ("{lb}:" by default), so on Redis Cluster they live
// in one slot: the scripts stay legal, and replicas carry the reads.
//
// Connections come from a small pool, one per request in flight; a broken connection is
// dropped and the next request connects anew.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "server/Storage.h"

struct redisContext;
struct redisReply;

namespace rrserver {

class RedisStorage : public Storage {
public:
    // Connects once to check the server; throws StorageError when it cannot.
    RedisStorage(std::string host, int port, std::string keyPrefix = "{lb}:", int maxConnections = 32);
    ~RedisStorage() override;

    Bests Post(const std::string& id, int score, int coinCombo, int belt) override;
    std::optional<Player> Find(const std::string& id) override;
    NameResult RegisterName(const std::string& id, const std::string& name) override;
    std::optional<std::int64_t> RankOf(Ranking ranking, const std::string& id) override;
    std::vector<Player> Around(Ranking ranking, const Player& player, int before, int after) override;
    std::vector<Player> Top(Ranking ranking, int count) override;
    std::int64_t RankedCount() override;
    void GrantReward(const std::string& id, const std::string& reward) override;
    std::vector<std::string> TakeRewards(const std::string& id) override;
    void Close() override;

    // Many players at once through a pipeline, for benchmarks and tests.
    void BulkInsert(const std::vector<Player>& players);
    // Removes every key under the prefix (tests).
    void Clear();

private:
    struct Connection;
    class Lease;
    std::unique_ptr<Connection> Connect();
    std::vector<Player> Fetch(Lease& lease, const std::vector<std::string>& ids);

    std::string PlayerKey(const std::string& id) const { return prefix + "player:" + id; }
    std::string RankKey(Ranking ranking) const { return prefix + "rank:" + RankingColumn(ranking); }
    std::string NamesKey() const { return prefix + "names"; }
    std::string RewardsKey(const std::string& id) const { return prefix + "rewards:" + id; }

    std::string host;
    int port;
    std::string prefix;
    int maxConnections;
    std::mutex mutex;
    std::condition_variable freed;
    std::vector<std::unique_ptr<Connection>> idle;
    int open = 0;
    bool closed = false;
};

} // namespace rrserver
