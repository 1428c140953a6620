// ronin-rush-server: the leaderboard server. See the README's section on it.
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <memory>
#include <thread>

#include "server/HttpServer.h"
#include "server/RedisStorage.h"
#include "server/ServerOptions.h"
#include "server/SqliteStorage.h"

int main(int argc, char** argv) {
    using namespace rrserver;
    ServerOptions options;
    std::string error;
    if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::cerr << "ronin-rush-server: " << error << "\n\n" << ServerOptions::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << ServerOptions::Usage();
        return 0;
    }

    // The signals are taken by one thread that waits for them; every other thread (made after
    // this) has them blocked, so a SIGTERM never lands in the middle of a request.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<Storage> storage;
    try {
        if (!options.redisHost.empty()) {
            storage = std::make_unique<RedisStorage>(options.redisHost, options.redisPort, options.redisPrefix);
            std::cerr << "[storage] redis " << options.redisHost << ":" << options.redisPort << "\n";
        } else {
            storage = std::make_unique<SqliteStorage>(options.dbPath);
            std::cerr << "[storage] sqlite " << options.dbPath << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "ronin-rush-server: " << e.what() << "\n";
        return 1;
    }

    if (options.grant) {
        storage->GrantReward(options.grant->first, options.grant->second);
        storage->Close();
        std::cerr << "[rewards] " << options.grant->second << " waits for " << options.grant->first << "\n";
        return 0;
    }

    LeaderboardService service(*storage, options.service);
    HttpServer http(service, options.http);
    if (!http.Bind()) {
        std::cerr << "ronin-rush-server: cannot listen on " << options.http.host << ":" << options.http.port << "\n";
        return 1;
    }
    // Scripts read the port from here (useful with --port 0).
    std::cout << "listening on " << options.http.host << ":" << http.Port() << std::endl;

    std::thread waiter([&] {
        int received = 0;
        sigwait(&signals, &received);
        std::cerr << "[server] " << (received == SIGTERM ? "SIGTERM" : "SIGINT") << ": finishing the requests in flight\n";
        http.Stop();
    });
    const bool served = http.Serve();
    // Serve returns after Stop (or on failure); make sure the waiter can end either way.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    storage->Close();
    std::cerr << "[server] stopped; storage closed\n";
    return served ? 0 : 1;
}
