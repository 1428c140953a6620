/*
 * Reads the command line into ServerOptions in one pass from left to right, and holds the help
 * text. Parse compares each argument with the known options; one lambda fetches an option's value,
 * another splits a rate, and the number helpers check the text. A repeated option overwrites the
 * earlier one. The first bad argument ends the pass with a message in error, and what was set
 * before it stays set, so the options are complete only when Parse returns true.
 */
#include "server/ServerOptions.h"

#include <charconv>

#include "server/RequestParser.h"

namespace rrserver {
namespace {

// Accepts a whole decimal number from low to high, both included. from_chars stops at the first
// character that does not fit, so "80x" leaves end short of the text's end and fails. out changes
// only on success.
bool ToInt(const std::string& text, int& out, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

// stod throws when it finds no number or one out of range, and the catch turns both into false.
// used counts the characters read: "10/s" stops after 2 of 4 and is refused.
bool ToRate(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used != text.size() || value < 0.0) return false;
        out = value;
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

const char* ServerOptions::Usage() {
    return "ronin-rush-server [options]\n"
           "  --port N                 port to listen on (default 8080; 0 picks a free one)\n"
           "  --host ADDRESS           address to listen on (default 127.0.0.1; 0.0.0.0 for all)\n"
           "  --db FILE                SQLite database file (default leaderboard.db)\n"
           "  --redis HOST:PORT        keep the leaderboard in Redis instead\n"
           "  --redis-prefix P         key prefix in Redis (default {lb}:)\n"
           "  --threads N              request threads (default 32; each open connection holds one)\n"
           "  --rate-address R[:B]     requests per second (and burst) per address (default 50:100; 0 off)\n"
           "  --rate-id R[:B]          requests per second (and burst) per player id (default 10:30; 0 off)\n"
           "  --champion-weapon ID     weapon the champion fights with (default sword2h9)\n"
           "  --champion-hat ID        hat the champion wears (default monklin)\n"
           "  --grant ID REWARD        queue allItems, coinDoubler or 50kCoins for a player, then exit\n"
           "  --access-log             log every request\n"
           "  --help                   this text\n";
}

bool ServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    // Splits R or R:B at the first colon. Without a burst it takes twice the rate, but at least 1:
    // "50" gives 100, and "0.2" gives 1 rather than 0.4.
    auto rate = [&](const std::string& text, double& perSecond, double& burst) {
        const auto colon = text.find(':');
        if (!ToRate(text.substr(0, colon), perSecond)) return false;
        if (colon == std::string::npos) {
            burst = std::max(1.0, perSecond * 2.0);
            return true;
        }
        return ToRate(text.substr(colon + 1), burst);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the next argument, so the loop does not read the value as an option.
        // Whatever stands there is taken, even text that begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--port") {
            if (!value(v) || !ToInt(v, http.port, 0, 65535)) return error = "--port takes 0 to 65535", false;
        } else if (arg == "--host") {
            if (!value(http.host)) return false;
        } else if (arg == "--db") {
            if (!value(dbPath)) return false;
        } else if (arg == "--redis") {
            if (!value(v)) return false;
            // "cache" without a colon keeps the port already set, since substr up to npos is the
            // whole text. "cache:" fails, because an empty port is no number.
            const auto colon = v.rfind(':');
            redisHost = v.substr(0, colon);
            if (redisHost.empty() || (colon != std::string::npos && !ToInt(v.substr(colon + 1), redisPort, 1, 65535)))
                return error = "--redis takes HOST:PORT", false;
        } else if (arg == "--redis-prefix") {
            if (!value(redisPrefix)) return false;
        } else if (arg == "--threads") {
            if (!value(v) || !ToInt(v, http.threads, 1, 256)) return error = "--threads takes 1 to 256", false;
        } else if (arg == "--rate-address") {
            if (!value(v) || !rate(v, http.addressRate, http.addressBurst)) return error = "--rate-address takes R or R:B", false;
        } else if (arg == "--rate-id") {
            if (!value(v) || !rate(v, http.idRate, http.idBurst)) return error = "--rate-id takes R or R:B", false;
        } else if (arg == "--champion-weapon") {
            if (!value(service.championWeapon)) return false;
        } else if (arg == "--champion-hat") {
            if (!value(service.championHat)) return false;
        } else if (arg == "--grant") {
            std::string id, reward;
            // Each call moves i on by one, so the order here is the order on the command line.
            if (!value(id) || !value(reward)) return error = "--grant takes ID REWARD", false;
            if (!RequestParser::ValidId(id)) return error = "--grant: not a player id", false;
            if (!KnownReward(reward)) return error = "--grant: the rewards are allItems, coinDoubler and 50kCoins", false;
            grant = std::make_pair(id, reward);
        } else if (arg == "--access-log") {
            http.accessLog = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

} // namespace rrserver
