/*
 * Keeps players, names, rankings and rewards in Redis through hiredis. An operation takes a Lease,
 * which borrows a pooled Connection or opens one, sends its commands and gives the connection back
 * when it goes out of scope. Post, RegisterName and TakeRewards run Lua scripts by the hash that
 * Connect got when loading them, so their reads and writes form one atomic step. Page reads take
 * ids from a sorted set first and then fetch the player hashes in one pipeline. Failures surface
 * as StorageError.
 */
#include "server/RedisStorage.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <hiredis/hiredis.h>

namespace rrserver {
namespace {

// ARGV holds belt, combo, score and id; the first three line up with fields and with KEYS[2] to
// KEYS[4], so these orders must change together. A stored 12 and a posted 9 keep 12 and return it.
// An unnamed player's bests are stored but enter no ranking.
constexpr const char* PostScript = R"lua(
local fields = {'beltLevel', 'coinCombo', 'score'}
local named = redis.call('HEXISTS', KEYS[1], 'name') == 1
redis.call('HSETNX', KEYS[1], 'id', ARGV[4])
local out = {}
for i = 1, 3 do
  local current = tonumber(redis.call('HGET', KEYS[1], fields[i]) or '0')
  local value = tonumber(ARGV[i])
  if value > current then
    current = value
    redis.call('HSET', KEYS[1], fields[i], current)
  end
  out[i] = current
  if named then redis.call('ZADD', KEYS[i + 1], -current, ARGV[4]) end
end
return out
)lua";

// Returns 0 when registered, 1 when the player already has a name and 2 when the name is already
// claimed. HSETNX claims the lower-case name before the player is touched, so a lost claim changes
// nothing. The loop then ranks the bests earned while unnamed.
constexpr const char* NameScript = R"lua(
if redis.call('HEXISTS', KEYS[1], 'name') == 1 then return 1 end
if redis.call('HSETNX', KEYS[2], ARGV[3], ARGV[1]) == 0 then return 2 end
redis.call('HSETNX', KEYS[1], 'id', ARGV[1])
redis.call('HSET', KEYS[1], 'name', ARGV[2])
local fields = {'beltLevel', 'coinCombo', 'score'}
for i = 1, 3 do
  local current = tonumber(redis.call('HGET', KEYS[1], fields[i]) or '0')
  redis.call('ZADD', KEYS[i + 2], -current, ARGV[1])
end
return 0
)lua";

// Reading and deleting in one script keeps two requests from taking the same reward, and keeps one
// pushed between the two steps from being lost.
constexpr const char* TakeScript = R"lua(
local rewards = redis.call('LRANGE', KEYS[1], 0, -1)
redis.call('DEL', KEYS[1])
return rewards
)lua";

struct ReplyFree {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

std::string ReplyText(const redisReply* reply) {
    if (!reply || (reply->type != REDIS_REPLY_STRING && reply->type != REDIS_REPLY_STATUS)) return {};
    return std::string(reply->str, reply->len);
}

int ReplyInt(const redisReply* reply) {
    if (!reply) return 0;
    if (reply->type == REDIS_REPLY_INTEGER) return static_cast<int>(reply->integer);
    if (reply->type == REDIS_REPLY_STRING) {
        try {
            return std::stoi(std::string(reply->str, reply->len));
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// One hiredis context with the hashes of the scripts loaded over it. Once broken is set, Lease
// closes the connection instead of pooling it, because a context that has failed cannot be used
// again.
struct RedisStorage::Connection {
    redisContext* context = nullptr;
    std::string postSha, nameSha, takeSha;
    bool broken = false;
    ~Connection() {
        if (context) redisFree(context);
    }

    Reply Command(const std::vector<std::string>& args) {
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        for (const auto& a : args) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        auto* raw = static_cast<redisReply*>(redisCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data()));
        return Check(Reply(raw));
    }
    // Only queues the command; hiredis sends it when a reply is first asked for. Replies come in
    // the order of the commands, so callers read one Next for each Append.
    void Append(const std::vector<std::string>& args) {
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        for (const auto& a : args) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        if (redisAppendCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data()) != REDIS_OK) {
            broken = true;
            throw StorageError("redis: cannot queue a command");
        }
    }
    Reply Next() {
        void* raw = nullptr;
        if (redisGetReply(context, &raw) != REDIS_OK) raw = nullptr;
        return Check(Reply(static_cast<redisReply*>(raw)));
    }
    // A null reply means the connection itself failed, so it is marked broken; an error reply is
    // the server's refusal of one command.
    Reply Check(Reply reply) {
        if (!reply) {
            broken = true;
            throw StorageError(std::string("redis: ") + (context && context->errstr[0] ? context->errstr : "no answer"));
        }
        if (reply->type == REDIS_REPLY_ERROR) throw StorageError("redis: " + std::string(reply->str, reply->len));
        return reply;
    }
};

// Borrows a pooled connection for one operation and gives it back (or drops a broken one).
class RedisStorage::Lease {
public:
    explicit Lease(RedisStorage& owner) : storage(owner) {
        std::unique_lock lock(storage.mutex);
        // The open count covers idle and borrowed connections alike. The wait ends when the
        // storage closes, a connection is idle or there is room to open another.
        storage.freed.wait(lock, [&] { return storage.closed || !storage.idle.empty() || storage.open < storage.maxConnections; });
        if (storage.closed) throw StorageError("redis: the storage is closed");
        if (!storage.idle.empty()) {
            connection = std::move(storage.idle.back());
            storage.idle.pop_back();
            return;
        }
        // The place is reserved before unlocking, so the slow connect runs without the mutex and
        // the limit still holds.
        ++storage.open;
        lock.unlock();
        try {
            connection = storage.Connect();
        } catch (...) {
            // A constructor that throws gets no destructor call, so the reserved place has to be
            // given back here.
            std::lock_guard relock(storage.mutex);
            --storage.open;
            storage.freed.notify_one();
            throw;
        }
    }
    ~Lease() {
        std::lock_guard lock(storage.mutex);
        if (connection && !connection->broken && !storage.closed) storage.idle.push_back(std::move(connection));
        else --storage.open;
        storage.freed.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection* operator->() const { return connection.get(); }

private:
    RedisStorage& storage;
    std::unique_ptr<Connection> connection;
};

// At least one connection is allowed, as a Lease would otherwise wait forever. The PING's
// connection stays in the pool for the first request.
RedisStorage::RedisStorage(std::string hostValue, int portValue, std::string keyPrefix, int maxConnectionsValue)
    : host(std::move(hostValue)), port(portValue), prefix(std::move(keyPrefix)), maxConnections(std::max(1, maxConnectionsValue)) {
    Lease check(*this);
    check->Command({"PING"});
}

RedisStorage::~RedisStorage() { Close(); }

// Wakes waiting requests, which then throw. Connections on loan are not waited for; they close
// when their Lease ends.
void RedisStorage::Close() {
    std::lock_guard lock(mutex);
    closed = true;
    idle.clear();
    freed.notify_all();
}

std::unique_ptr<RedisStorage::Connection> RedisStorage::Connect() {
    auto connection = std::make_unique<Connection>();
    const timeval timeout{2, 0};
    connection->context = redisConnectWithTimeout(host.c_str(), port, timeout);
    if (!connection->context || connection->context->err)
        throw StorageError("redis: cannot connect to " + host + ":" + std::to_string(port) +
                           (connection->context ? std::string(": ") + connection->context->errstr : std::string()));
    redisSetTimeout(connection->context, timeout);
    connection->postSha = ReplyText(connection->Command({"SCRIPT", "LOAD", PostScript}).get());
    connection->nameSha = ReplyText(connection->Command({"SCRIPT", "LOAD", NameScript}).get());
    connection->takeSha = ReplyText(connection->Command({"SCRIPT", "LOAD", TakeScript}).get());
    return connection;
}

Bests RedisStorage::Post(const std::string& id, int score, int coinCombo, int belt) {
    Lease lease(*this);
    // The 4 is the number of keys; the values follow in the script's order of belt, combo and
    // score, not in this method's parameter order.
    Reply reply = lease->Command({"EVALSHA", lease->postSha, "4", PlayerKey(id), RankKey(Ranking::BeltLevel),
                                  RankKey(Ranking::CoinCombo), RankKey(Ranking::Score), std::to_string(belt),
                                  std::to_string(coinCombo), std::to_string(score), id});
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 3) throw StorageError("redis: unexpected post answer");
    return Bests{ReplyInt(reply->element[0]), ReplyInt(reply->element[1]), ReplyInt(reply->element[2])};
}

// The HMGETs are all queued before the first reply is read, so a page costs about one round trip
// rather than one per player. HMGET answers nil fields for an unknown key, so a nil id marks a
// missing player; it is skipped, and the result can be shorter than ids.
std::vector<Player> RedisStorage::Fetch(Lease& lease, const std::vector<std::string>& ids) {
    for (const auto& id : ids) lease->Append({"HMGET", PlayerKey(id), "id", "name", "beltLevel", "coinCombo", "score"});
    std::vector<Player> players;
    players.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Reply reply = lease->Next();
        if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 5 || reply->element[0]->type == REDIS_REPLY_NIL) continue;
        Player p;
        p.id = ReplyText(reply->element[0]);
        p.name = ReplyText(reply->element[1]);
        p.beltLevel = ReplyInt(reply->element[2]);
        p.coinCombo = ReplyInt(reply->element[3]);
        p.score = ReplyInt(reply->element[4]);
        players.push_back(std::move(p));
    }
    return players;
}

std::optional<Player> RedisStorage::Find(const std::string& id) {
    Lease lease(*this);
    std::vector<Player> found = Fetch(lease, {id});
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

Storage::NameResult RedisStorage::RegisterName(const std::string& id, const std::string& name) {
    Lease lease(*this);
    Reply reply = lease->Command({"EVALSHA", lease->nameSha, "5", PlayerKey(id), NamesKey(), RankKey(Ranking::BeltLevel),
                                  RankKey(Ranking::CoinCombo), RankKey(Ranking::Score), id, name, Lower(name)});
    switch (ReplyInt(reply.get())) {
    case 0: return NameResult::Registered;
    case 1: return NameResult::AlreadyNamed;
    default: return NameResult::Taken;
    }
}

// Zero-based: values are stored negated, so the best player has rank 0. An unranked id gets nil
// and thus nullopt.
std::optional<std::int64_t> RedisStorage::RankOf(Ranking ranking, const std::string& id) {
    Lease lease(*this);
    Reply reply = lease->Command({"ZRANK", RankKey(ranking), id});
    if (reply->type != REDIS_REPLY_INTEGER) return std::nullopt;
    return reply->integer;
}

std::vector<Player> RedisStorage::Around(Ranking ranking, const Player& player, int before, int after) {
    Lease lease(*this);
    Reply rank = lease->Command({"ZRANK", RankKey(ranking), player.id});
    if (rank->type != REDIS_REPLY_INTEGER) return {};
    const long long first = std::max<long long>(0, rank->integer - std::max(before, 0));
    // The after count includes the player: rank 120 with before 50 and after 51 gives 70 to 170,
    // 101 rows.
    const long long last = rank->integer + std::max(after, 0) - 1;
    // Rank 0 with after 0 makes last -1, which ZRANGE would take as the end of the whole set.
    if (last < first) return {};
    Reply range = lease->Command({"ZRANGE", RankKey(ranking), std::to_string(first), std::to_string(last)});
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < range->elements; ++i) ids.push_back(ReplyText(range->element[i]));
    return Fetch(lease, ids);
}

std::vector<Player> RedisStorage::Top(Ranking ranking, int count) {
    if (count <= 0) return {};
    Lease lease(*this);
    Reply range = lease->Command({"ZRANGE", RankKey(ranking), "0", std::to_string(count - 1)});
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < range->elements; ++i) ids.push_back(ReplyText(range->element[i]));
    return Fetch(lease, ids);
}

std::int64_t RedisStorage::RankedCount() {
    Lease lease(*this);
    return lease->Command({"ZCARD", RankKey(Ranking::Score)})->integer;
}

void RedisStorage::GrantReward(const std::string& id, const std::string& reward) {
    Lease lease(*this);
    lease->Command({"RPUSH", RewardsKey(id), reward});
}

std::vector<std::string> RedisStorage::TakeRewards(const std::string& id) {
    Lease lease(*this);
    Reply reply = lease->Command({"EVALSHA", lease->takeSha, "1", RewardsKey(id)});
    std::vector<std::string> rewards;
    for (std::size_t i = 0; i < reply->elements; ++i) rewards.push_back(ReplyText(reply->element[i]));
    return rewards;
}

// Writes values as given: unlike Post it does not keep the higher one, and unlike RegisterName it
// does not check whether a name is taken.
void RedisStorage::BulkInsert(const std::vector<Player>& players) {
    Lease lease(*this);
    std::size_t queued = 0;
    auto drain = [&] {
        for (; queued > 0; --queued) lease->Next();
    };
    for (const Player& p : players) {
        lease->Append({"HSET", PlayerKey(p.id), "id", p.id, "beltLevel", std::to_string(p.beltLevel), "coinCombo",
                       std::to_string(p.coinCombo), "score", std::to_string(p.score)});
        ++queued;
        if (!p.name.empty()) {
            lease->Append({"HSET", PlayerKey(p.id), "name", p.name});
            lease->Append({"HSET", NamesKey(), Lower(p.name), p.id});
            queued += 2;
            for (const Ranking ranking : AllRankings) {
                lease->Append({"ZADD", RankKey(ranking), std::to_string(-static_cast<long long>(p.Value(ranking))), p.id});
                ++queued;
            }
        }
        if (queued > 5000) drain();
    }
    drain();
}

void RedisStorage::Clear() {
    Lease lease(*this);
    std::string cursor = "0";
    // SCAN may return an empty batch before it is done, so only the cursor coming back as 0 ends
    // the loop. A key reported twice is harmless to DEL.
    do {
        Reply scan = lease->Command({"SCAN", cursor, "MATCH", prefix + "*", "COUNT", "1000"});
        cursor = ReplyText(scan->element[0]);
        const redisReply* keys = scan->element[1];
        for (std::size_t i = 0; i < keys->elements; ++i) lease->Command({"DEL", ReplyText(keys->element[i])});
    } while (cursor != "0");
}

} // namespace rrserver
