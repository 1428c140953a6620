/*
 * Turns a request's method and target into a typed champion, page or post request, or into a
 * RequestError with an HTTP status. Parse picks the resource from the path, SplitQuery decodes the
 * query into a map, and ParsePage or ParsePost checks that map field by field. It is strict:
 * unknown, repeated or malformed parameters are refused rather than ignored. Only the form is
 * judged here; whether a name is free or a score could be earned is not.
 */
#include "server/RequestParser.h"

#include <map>
#include <vector>

#include "wire/LeaderboardRecords.h"

namespace rrserver {
namespace {

RequestError Bad(std::string message) { return RequestError{400, std::move(message)}; }

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Percent-decoding of one query component; false on a broken escape or a control byte.
bool Decode(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits have to be there: %41 gives 4 * 16 + 1 = 65, the letter A, while a text
            // ending in %4 fails.
            if (i + 2 >= text.size()) return false;
            const int high = Hex(text[i + 1]);
            const int low = Hex(text[i + 2]);
            if (high < 0 || low < 0) return false;
            c = static_cast<char>(high * 16 + low);
            i += 2;
        } else if (c == '+') {
            c = ' ';
        }
        // Tested after decoding, so %0A is refused like a raw line break. The cast keeps bytes
        // from 0x80 up from comparing as negative.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        out.push_back(c);
    }
    return true;
}

using Query = std::map<std::string, std::string, std::less<>>;

std::optional<RequestError> SplitQuery(std::string_view query, Query& out) {
    std::size_t start = 0;
    // An empty query yields no parameters. The start may equal the size so that a trailing & is
    // seen: in "a=1&" the second round starts at 4, finds an empty pair and refuses it.
    while (start <= query.size() && !query.empty()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view pair = query.substr(start, end - start);
        if (pair.empty()) return Bad("empty query parameter");
        // The first = splits the pair, so a value may hold more of them.
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) return Bad("query parameter without a value");
        std::string key, value;
        if (!Decode(pair.substr(0, equals), key) || !Decode(pair.substr(equals + 1), value))
            return Bad("malformed escape in the query");
        // Keys are compared after decoding, so an escaped spelling of a name counts as the same
        // one.
        if (!out.emplace(std::move(key), std::move(value)).second) return Bad("query parameter given twice");
        if (end == query.size()) break;
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<RequestError> OnlyKnown(const Query& query, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : query) {
        bool found = false;
        for (const auto k : known) found = found || key == k;
        if (!found) return Bad("unknown query parameter");
    }
    return std::nullopt;
}

// Null means absent, which differs from present but empty. The pointer leads into the map and is
// valid only as long as the map is.
const std::string* Get(const Query& query, std::string_view key) {
    const auto it = query.find(key);
    return it == query.end() ? nullptr : &it->second;
}

bool ParseCount(const std::string& text, int& out) {
    // The length is checked first, so the int below is built from a bounded number of digits.
    // Signs and spaces are refused; 042 gives 4 * 10 + 2 = 42.
    if (text.empty() || text.size() > static_cast<std::size_t>(RequestParser::MaxDigits)) return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

ParsedRequest ParsePage(const Query& query) {
    if (auto error = OnlyKnown(query, {"isPlayer", "playerId", "rankingType", "name"})) return *error;
    const std::string* isPlayer = Get(query, "isPlayer");
    const std::string* id = Get(query, "playerId");
    const std::string* type = Get(query, "rankingType");
    if (!isPlayer || !id || !type) return Bad("isPlayer, playerId and rankingType are required");
    PageRequest page;
    if (*isPlayer == "true") page.isPlayer = true;
    else if (*isPlayer == "false") page.isPlayer = false;
    else return Bad("isPlayer must be true or false");
    if (!RequestParser::ValidId(*id)) return Bad("playerId must be 1 to 64 letters, digits, '-' or '_'");
    page.playerId = *id;
    if (*type == wire::BeltRanking) page.ranking = Ranking::BeltLevel;
    else if (*type == wire::CoinComboRanking) page.ranking = Ranking::CoinCombo;
    else if (*type == wire::ScoreRanking) page.ranking = Ranking::Score;
    else return Bad("rankingType must be beltLevel, coinCombo or score");
    if (const std::string* name = Get(query, "name")) {
        if (name->size() < wire::MinNameLength || name->size() > wire::MaxNameLength || !wire::IsLettersOnly(*name))
            return Bad("name must be 4 to 16 letters A to Z");
        if (!page.isPlayer) return Bad("a name can only be registered for the requesting player");
        page.name = *name;
    }
    return page;
}

ParsedRequest ParsePost(const Query& query) {
    if (auto error = OnlyKnown(query, {"playerId", "score", "coinCombo", "belt", "clientVersion"})) return *error;
    const std::string* id = Get(query, "playerId");
    const std::string* score = Get(query, "score");
    const std::string* combo = Get(query, "coinCombo");
    const std::string* belt = Get(query, "belt");
    if (!id || !score || !combo || !belt) return Bad("playerId, score, coinCombo and belt are required");
    PostRequest post;
    if (!RequestParser::ValidId(*id)) return Bad("playerId must be 1 to 64 letters, digits, '-' or '_'");
    post.playerId = *id;
    if (!ParseCount(*score, post.score) || !ParseCount(*combo, post.coinCombo) || !ParseCount(*belt, post.belt))
        return Bad("score, coinCombo and belt must be whole numbers from 0 to 999999999");
    // Optional, and only its form is checked; when absent the field keeps its default.
    if (const std::string* version = Get(query, "clientVersion")) {
        if (version->empty() || version->size() > 32 || !wire::IsLettersOnly(*version))
            return Bad("clientVersion must be a short word");
        post.clientVersion = *version;
    }
    return post;
}

} // namespace

// Ids become part of Redis keys, and this set leaves out the colon and braces those keys use as
// structure. Plain ranges keep the test independent of the locale.
bool RequestParser::ValidId(std::string_view id) {
    if (id.empty() || id.size() > MaxIdLength) return false;
    for (const char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

// The order of checks sets the status a request with several faults gets: 414 for length, then 404
// for the path, 405 for the method and 400 for the parameters.
ParsedRequest RequestParser::Parse(std::string_view method, std::string_view target) {
    if (target.size() > MaxTargetLength) return RequestError{414, "request target too long"};
    const std::size_t question = target.find('?');
    // Without a ? the count is npos, and substr then takes the whole target.
    const std::string_view path = target.substr(0, question);
    const std::string_view query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
    const bool champion = path == std::string("/") + wire::ChampionPath;
    const bool page = path == std::string("/") + wire::PagePath;
    const bool post = path == std::string("/") + wire::PostPath;
    if (!champion && !page && !post) return RequestError{404, "no such resource"};
    if (method != "GET") return RequestError{405, "only GET is served"};
    Query parameters;
    if (auto error = SplitQuery(query, parameters)) return *error;
    if (champion) {
        if (!parameters.empty()) return Bad("the champion request takes no parameters");
        return ChampionRequest{};
    }
    return page ? ParsePage(parameters) : ParsePost(parameters);
}

} // namespace rrserver
