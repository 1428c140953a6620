// Load on the leaderboard server over loopback, for each storage engine: many concurrent
// clients posting and fetching pages for a bounded time, then how the cost of one page grows
// with the number of players. Figures only; nothing is asserted.
//
//   build/release/bench/bench_leaderboard_server [--seconds S] [--clients C] [--max-players N]
//
// Targets on one machine: SQLite at least 5,000 requests per second with p99 under 20 ms;
// Redis at least 20,000 requests per second.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "server/HttpServer.h"
#include "server/LocalRedis.h"
#include "server/RedisStorage.h"
#include "server/SqliteStorage.h"

namespace {

using namespace rrserver;
using Clock = std::chrono::steady_clock;

// Measures the leaderboard service on SQLite and, if a local server is running, on Redis. For
// each, main first fills a storage and passes it to Load, which serves it over HTTP to client
// threads until the time is up. PageCost later skips HTTP and times single pages while the storage
// grows tenfold per round. Both rely on MakePlayers numbering ids from p0 without gaps, so that a
// random number below the player count names an existing player.
struct Settings {
    double seconds = 3.0;
    int clients = 32;
    int players = 10000;
    int maxPlayers = 1'000'000;
};

// The generator starts from the same seed on every call, so batches repeat their figures while the
// offset keeps ids and names distinct: p1000, first of PageCost's second batch, has the same score
// as p0.
std::vector<Player> MakePlayers(int count, int offset = 0) {
    std::vector<Player> players;
    players.reserve(static_cast<std::size_t>(count));
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
        Player p;
        p.id = "p" + std::to_string(offset + i);
        // Unique letter names: the index written in base 26.
        std::string name = "Nm";
        // The lowest digit comes first, and short names are padded to two letters: index 0 gives
        // "Nmaa", 26 gives "Nmab" and 27 gives "Nmbb".
        for (int n = offset + i; n > 0 || name.size() < 4; n /= 26) name += static_cast<char>('a' + n % 26);
        p.name = name;
        // Scores are multiples of 50 up to 199999 * 50 = 9,999,950, which fits an int.
        p.score = static_cast<int>(random() % 200000) * 50;
        p.coinCombo = static_cast<int>(random() % 300);
        p.beltLevel = static_cast<int>(random() % 20);
        players.push_back(std::move(p));
    }
    return players;
}

// Reorders the caller's vector, since nth_element sorts only as far as needed to place one value.
// Asking for another fraction afterwards still works. The index is rounded down: for 300 values
// and 0.99 it is 296, from 0.99 * 299 = 296.01.
double Percentile(std::vector<double>& values, double fraction) {
    if (values.empty()) return 0.0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
    return values[index];
}

void Load(const char* engine, Storage& storage, const Settings& settings) {
    LeaderboardService service(storage, {});
    service.log = [](const std::string&) {};
    HttpServer::Options options;
    // Port 0 lets the system pick a free port, which the clients then read from http.Port().
    options.port = 0;
    // Each kept-alive connection holds a request thread while it is open.
    options.threads = settings.clients + 4;
    options.addressRate = 0;
    options.idRate = 0;
    HttpServer http(service, options);
    // Binding comes before the serving thread and the clients start, so the port is known by the
    // time they connect.
    if (!http.Bind()) {
        std::cerr << "cannot bind\n";
        return;
    }
    std::thread serving([&] { http.Serve(); });

    std::atomic<bool> stop{false};
    std::atomic<long> failures{0};
    // One list per client, all created up front. Each thread appends only to its own list and the
    // outer vector never grows, so no lock is needed and the references held by the threads stay
    // valid.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(settings.clients));
    std::vector<std::thread> clients;
    const auto start = Clock::now();
    for (int c = 0; c < settings.clients; ++c)
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", http.Port());
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // Gives each client its own repeatable sequence: client 0 is seeded with 1, client 1
            // with 7920.
            std::mt19937 random(static_cast<unsigned>(c) * 7919u + 1u);
            const char* types[] = {"beltLevel", "coinCombo", "score"};
            auto& mine = latencies[static_cast<std::size_t>(c)];
            while (!stop.load(std::memory_order_relaxed)) {
                const int player = static_cast<int>(random() % static_cast<unsigned>(settings.players));
                std::string path;
                // About half of the requests post new figures and the other half fetch a page.
                if (random() % 2 == 0)
                    path = "/postUpdatedData.php?playerId=p" + std::to_string(player) + "&score=" +
                           std::to_string((random() % 200000) * 50) + "&coinCombo=" + std::to_string(random() % 300) +
                           "&belt=" + std::to_string(random() % 20) + "&clientVersion=potatus";
                else
                    path = "/getLeaderboardData.php?isPlayer=true&playerId=p" + std::to_string(player) +
                           "&rankingType=" + types[random() % 3];
                // The clock starts after the path is built, so only the request is timed. Each
                // client waits for its answer before the next request, which keeps at most one per
                // client in flight.
                const auto begin = Clock::now();
                auto result = client.Get(path.c_str());
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
                // A failed request is counted here, yet its time still goes into the latencies and
                // the request rate.
                if (!result || result->status != 200) failures.fetch_add(1);
                mine.push_back(ms);
            }
        });
    std::this_thread::sleep_for(std::chrono::duration<double>(settings.seconds));
    stop = true;
    for (auto& t : clients) t.join();
    // Taken after the joins, because requests that were under way when the flag was set are
    // finished and counted too.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // Stop has to come before the join, as the serving thread stays inside Serve until then.
    http.Stop();
    serving.join();

    std::vector<double> all;
    // The clients have been joined by now, so their lists can be read without a lock.
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    const double count = static_cast<double>(all.size());
    const double p50 = Percentile(all, 0.50);
    const double p99 = Percentile(all, 0.99);
    std::printf("%-7s load: %d players, %d clients, %.1f s: %.0f requests/s, p50 %.2f ms, p99 %.2f ms, failures %ld\n",
                engine, settings.players, settings.clients, elapsed, count / elapsed, p50, p99, failures.load());
}

// The service's page for random players, without HTTP, as the rankings grow.
void PageCost(const char* engine, Storage& storage, const std::function<void(const std::vector<Player>&)>& insert,
              const Settings& settings) {
    LeaderboardService service(storage, {});
    service.log = [](const std::string&) {};
    // Players inserted so far. Each round adds only what is missing: going from 1000 to 10000
    // inserts 9000.
    int have = 0;
    for (int target = 1000; target <= settings.maxPlayers; target *= 10) {
        const auto fill = Clock::now();
        for (int done = have; done < target; done += 100000) {
            // Caps how many players are held in memory at once; the round from 100000 to 1000000
            // takes nine batches.
            const int batch = std::min(100000, target - done);
            insert(MakePlayers(batch, done));
        }
        have = target;
        const double fillSeconds = std::chrono::duration<double>(Clock::now() - fill).count();
        std::mt19937 random(3);
        std::vector<double> costs;
        // A round ends after 300 pages or two seconds, whichever comes first, so a slow storage
        // yields fewer samples. The printed page count shows how many there were.
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        for (int i = 0; i < 300 && Clock::now() < deadline; ++i) {
            const std::string id = "p" + std::to_string(random() % static_cast<unsigned>(target));
            const auto begin = Clock::now();
            const wire::RankingInfo page = service.Page(PageRequest{true, id, Ranking::Score, std::nullopt});
            costs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
            // An empty page is reported, but its cost stays in the samples.
            if (page.playerData.empty()) std::cerr << "empty page for " << id << "\n";
        }
        double mean = 0.0;
        for (double c : costs) mean += c;
        // The lower bound of 1 avoids dividing by zero when there are no samples.
        mean /= static_cast<double>(std::max<std::size_t>(1, costs.size()));
        std::printf("%-7s page: %8d players: mean %8.1f us, p99 %8.1f us (%zu pages; filled in %.1f s)\n", engine, target,
                    mean, Percentile(costs, 0.99), costs.size(), fillSeconds);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is measured
    Settings settings;
    // Options are read in pairs, so a last option without a value is ignored, as are unknown
    // names.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--seconds") settings.seconds = std::stod(argv[i + 1]);
        else if (arg == "--clients") settings.clients = std::stoi(argv[i + 1]);
        else if (arg == "--max-players") settings.maxPlayers = std::stoi(argv[i + 1]);
    }
    const auto folder = std::filesystem::temp_directory_path() / "rr-bench-leaderboard";
    // Removes what an interrupted run may have left, so the databases start empty.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    {
        // The enclosing block destroys the storage before the next measurement begins.
        SqliteStorage sqlite((folder / "load.db").string());
        sqlite.BulkInsert(MakePlayers(settings.players));
        Load("sqlite", sqlite, settings);
    }
    // Lives until the end of main because both Redis measurements use it.
    LocalRedis redis;
    if (redis.Running()) {
        RedisStorage storage("127.0.0.1", redis.Port(), "{bench}:", 64);
        storage.BulkInsert(MakePlayers(settings.players));
        Load("redis", storage, settings);
    } else {
        std::printf("redis: skipped (%s)\n", redis.Error().c_str());
    }

    {
        SqliteStorage sqlite((folder / "pages.db").string());
        // PageCost knows only the Storage interface, so filling goes through a callback that calls
        // BulkInsert on the concrete type.
        PageCost("sqlite", sqlite, [&](const std::vector<Player>& p) { sqlite.BulkInsert(p); }, settings);
    }
    if (redis.Running()) {
        // Uses "{pages}:" where the load run used "{bench}:", as both talk to the same server and
        // the growing rankings must stay apart from the load run's players.
        RedisStorage storage("127.0.0.1", redis.Port(), "{pages}:", 8);
        PageCost("redis", storage, [&](const std::vector<Player>& p) { storage.BulkInsert(p); }, settings);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
