#pragma once
// The server's command line.
#include <optional>
#include <string>
#include <vector>

#include "server/HttpServer.h"
#include "server/LeaderboardService.h"

namespace rrserver {

struct ServerOptions {
    HttpServer::Options http;
    LeaderboardService::Config service;
    std::string dbPath = "leaderboard.db";
    std::string redisHost; // set: Redis instead of SQLite
    int redisPort = 6379;
    std::string redisPrefix = "{lb}:";
    // --grant ID REWARD: queue a reward for a player and exit.
    std::optional<std::pair<std::string, std::string>> grant;
    bool help = false;

    // Fills the options from the arguments; false with a message in `error` for bad ones.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

} // namespace rrserver
