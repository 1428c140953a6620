#pragma once
// Turns a raw request line (method and target) into one of the three requests the server
// serves, or an error with its HTTP status. Nothing reaches the storage that has not passed
// here: every parameter is known to its path, given once, of the right type and range and made
// of the expected characters.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "server/Storage.h"

namespace rrserver {

struct ChampionRequest {};

struct PageRequest {
    bool isPlayer = false;
    std::string playerId;
    Ranking ranking = Ranking::Score;
    std::optional<std::string> name;
};

struct PostRequest {
    std::string playerId;
    int score = 0;
    int coinCombo = 0;
    int belt = 0;
    std::optional<std::string> clientVersion; // absent on the top-belt post
};

struct RequestError {
    int status = 400;
    std::string message;
};

using ParsedRequest = std::variant<ChampionRequest, PageRequest, PostRequest, RequestError>;

class RequestParser {
public:
    static constexpr std::size_t MaxIdLength = 64;
    static constexpr std::size_t MaxTargetLength = 1024;
    static constexpr int MaxDigits = 9;

    static ParsedRequest Parse(std::string_view method, std::string_view target);
    // Player ids: 1 to MaxIdLength letters, digits, '-' or '_'.
    static bool ValidId(std::string_view id);
};

} // namespace rrserver
