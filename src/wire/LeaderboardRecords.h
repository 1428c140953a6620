#pragma once
// The leaderboard protocol: three GET requests with query parameters and JSON answers that map
// onto these records by property name. Members a record does not know are ignored; a member
// that is missing or null keeps its zero value; a member of the wrong type, a list longer
// than MaxRows or a text longer than MaxTextBytes makes the whole answer a RecordError, so a
// broken or hostile peer can never hand half a record to the caller.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace wire {

inline constexpr const char* ClientVersion = "potatus";
inline constexpr const char* ChampionPath = "getNightSentinelData.php";
inline constexpr const char* PagePath = "getLeaderboardData.php";
inline constexpr const char* PostPath = "postUpdatedData.php";
// Ranking types of page requests.
inline constexpr const char* BeltRanking = "beltLevel";
inline constexpr const char* CoinComboRanking = "coinCombo";
inline constexpr const char* ScoreRanking = "score";

inline constexpr std::size_t MaxRows = 1000;
inline constexpr std::size_t MaxTextBytes = 256;

// Display names: at least MinNameLength ASCII letters. The game checks the lower bound; the
// server also holds the upper one.
inline constexpr std::size_t MinNameLength = 4;
inline constexpr std::size_t MaxNameLength = 16;
bool IsLettersOnly(std::string_view text);

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One leaderboard row.
struct PlayerData {
    std::string id;
    std::string name;
    int beltLevel = 0; // above 15: the top-belt result
    int coinCombo = 0;
    int score = 0;
    int ranking = 0;   // position shown in front of the name
};

struct GeneralData {
    bool nameSet = false;
    int midPos = 0; // index in playerData of the row whose id was asked for
    std::optional<std::string> rewardString; // ";"-separated; none when absent
    std::optional<std::string> messageString;
};

// The answer to a page request.
struct RankingInfo {
    bool nameSet = false;
    std::vector<PlayerData> playerData; // display order, top row first
    GeneralData generalData;            // required
};

// The best values the server holds after a post.
struct PostData {
    int beltLevel = 0;
    int coinCombo = 0;
    int score = 0;
};

struct PostResults {
    std::vector<PostData> data; // required, at least one element
};

// The answer to a champion request.
struct NightSentinelData {
    std::optional<std::string> serverVersion;
    bool result = false; // a champion exists
    std::optional<std::string> deviceId;
    std::optional<std::string> name;
    std::optional<std::string> weapon;
    std::optional<std::string> hat;
    int beltLevel = 0;
};

// Parsing a body; every one throws RecordError on text that is not such a record.
RankingInfo ParseRankingInfo(std::string_view body);
PostResults ParsePostResults(std::string_view body);
NightSentinelData ParseNightSentinelData(std::string_view body);

void to_json(nlohmann::json& json, const PlayerData& record);
void to_json(nlohmann::json& json, const GeneralData& record);
void to_json(nlohmann::json& json, const RankingInfo& record);
void to_json(nlohmann::json& json, const PostData& record);
void to_json(nlohmann::json& json, const PostResults& record);
void to_json(nlohmann::json& json, const NightSentinelData& record);

} // namespace wire
