#pragma once
// Parsing JSON that comes from outside the program (saved records, assets, settings, server
// answers). Never throws: a syntax error, a number beyond double's range (1e400) or nesting
// deeper than the limit all come back as an error text. The depth limit keeps the recursive
// parts of the JSON library (copying, comparing, dumping) and our own walkers off the end of
// the stack; no file of ours nests deeper than about ten levels.
//
// Header-only so that the leaderboard's wire records (which link no engine) can use it too.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonParseOptions {
    int maxDepth = 64;
    bool allowComments = false;
};

namespace detail {
struct JsonTooDeep {};
} // namespace detail

inline std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error,
                                               JsonParseOptions options = {}) {
    const int limit = options.maxDepth;
    const auto guard = [limit](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // Depth counts from 0 at the top value; an array or object opened at depth d nests d+1.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= limit)
            throw detail::JsonTooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), guard, true, options.allowComments);
    } catch (const detail::JsonTooDeep&) {
        error = "nested deeper than " + std::to_string(limit) + " levels";
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("not valid JSON: ") + e.what();
    } catch (const nlohmann::json::exception& e) {
        // out_of_range: a number no double can hold.
        error = std::string("not readable JSON: ") + e.what();
    }
    return std::nullopt;
}

} // namespace engine
