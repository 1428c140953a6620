#pragma once
// The player's saved records. Each is stored as one JSON object under one key of the store,
// with exactly these field names. A key missing from stored text leaves the field at its zero
// value; Initialize() sets the defaults of a record created because nothing was stored.
// Strings: an empty string is written as JSON null and null reads back as empty.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Korvan {

struct PlayerSaveData {
    float ambientTime = 0.0f;
    int lastTipIndex = 0;
    bool allItemsBought = false;
    bool coinDoublerBought = false;
    std::string currentWeaponString;
    std::string currentHatString;
    std::vector<int> stats;
    int gameoverCount = 0;
    int coins = 0;
    int freeGiftCount = 0;
    int gotItemCount = 0;
    int interstitialShowCount = 0;
    std::string lastGiftTimeString;
    bool firstStart = false;
    int tutorialIndex = 0;
    int storyLevel = 0;
    // Champion of the leaderboard: player id, name, weapon id, hat id, belt level. Always 5 long.
    std::vector<std::string> nightSentinelData = std::vector<std::string>(5);
    bool rrns2CrossPromClicked = false;
    bool rr3CrossPromClicked = false;

    static constexpr int NightSentinelFields = 5;
    void Initialize();
};

struct MissionsData {
    MissionsData(int typeValue, int valueValue) : type(typeValue), value(valueValue) {}
    int type;
    int value;
};

struct MissionData {
    std::vector<MissionsData> missionsData;
    bool beltExamReady = false;

    void Initialize();
};

struct SettingsData {
    std::string language;

    void Initialize();
};

// JSON mapping. Readers are lenient: a field of the wrong JSON type is treated as missing and
// logged; they never throw.
void to_json(nlohmann::json& json, const PlayerSaveData& record);
void from_json(const nlohmann::json& json, PlayerSaveData& record);
void to_json(nlohmann::json& json, const MissionData& record);
void from_json(const nlohmann::json& json, MissionData& record);
void to_json(nlohmann::json& json, const SettingsData& record);
void from_json(const nlohmann::json& json, SettingsData& record);

// "dd-MM-yyyy HH:mm:ss" of the current local time, the form every saved timestamp takes.
std::string CurrentTimestampString();

} // namespace Korvan
