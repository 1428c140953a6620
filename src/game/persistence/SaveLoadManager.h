#pragma once
// Owner of the three saved records. Loads them once at creation and keeps them for the life of
// the scene; everyone else changes their fields in place and then calls the matching Save.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "game/persistence/SaveRecords.h"

namespace engine {
class KeyValueStore;
}

namespace Korvan {

class SaveLoadManager : public engine::Singleton<SaveLoadManager> {
public:
    static constexpr const char* resetString = "v1124234";
    static constexpr const char* ResetStringKey = "resetString";
    static constexpr const char* PlayerDataKey = "new_playerData";
    static constexpr const char* MissionDataKey = "new_missionData";
    static constexpr const char* SettingsDataKey = "new_settingsData";
    // Stored text that is not valid JSON is kept under its key plus this suffix.
    static constexpr const char* UnreadableSuffix = ".unreadable";

    // The records (their fields say their units), loaded in Awake. Any manager may change a
    // field; the change is stored by that manager's next Save*Data call.
    PlayerSaveData playerData;
    MissionData missionData;
    SettingsData settingsData;
    // The JSON text last written for each record (none before the first write); set here only,
    // so a save of an unchanged record writes nothing.
    std::optional<std::string> lastSavedPlayerData;
    std::optional<std::string> lastSavedMissionData;
    std::optional<std::string> lastSavedSettingsData;

    void SavePlayerData();
    void SaveMissionData();
    void SaveSettingsData();
    bool HasSavedGame() const;

    void LoadPlayerData();
    void LoadMissionData();
    void LoadSettingsData();
    // Wipes the whole store when its version marker is not ours.
    static void ResetOutdatedSave(engine::KeyValueStore& store);

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::KeyValueStore& Store() const;
    // The stored JSON of a record, or nothing when the key is absent, empty or unreadable.
    std::optional<nlohmann::json> ReadRecord(const char* key);
    void Write(const char* key, const std::string& text, std::optional<std::string>& lastSaved);
};

} // namespace Korvan
