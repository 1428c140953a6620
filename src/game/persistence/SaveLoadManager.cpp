/*
 * Reads three JSON records from the key-value store at creation and writes them back on request.
 * Awake first checks the version marker, then fills each record either from its stored text, with
 * mission and player values brought into range, or from the Initialize defaults when nothing
 * usable is stored. A save turns the whole record into text and hands it to the store only if that
 * text differs from the last one written.
 */
#include "game/persistence/SaveLoadManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonParse.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/RecordLimits.h"

namespace Korvan {

void SaveLoadManager::Awake() {
    // Must come before the loads: a wipe after them would leave the old save's values in memory,
    // ready to be stored again.
    ResetOutdatedSave(Store());
    LoadMissionData();
    LoadPlayerData();
    LoadSettingsData();
}

void SaveLoadManager::OnApplicationPause(bool paused) {
    if (paused) Store().Flush();
}

engine::KeyValueStore& SaveLoadManager::Store() const { return GetEngine().Store(); }

void SaveLoadManager::ResetOutdatedSave(engine::KeyValueStore& store) {
    if (store.GetString(ResetStringKey, "") == resetString) return;
    // A marker row that cannot be read says nothing about the save's age: wiping on it would
    // throw away a whole player's progress over one damaged row.
    if (!store.HasKey(ResetStringKey) && store.IsUnreadable(ResetStringKey)) {
        engine::Log::Error(std::string("[SaveLoadManager] the stored ") + ResetStringKey +
                           " cannot be read; kept the saved data and wrote the marker again");
        store.SetString(ResetStringKey, resetString);
        return;
    }
    // Reached with a different marker or with none. A new store has no marker either, so a first
    // start also passes here. The marker is written after the wipe, which would otherwise delete
    // it too.
    store.DeleteAll();
    store.SetString(ResetStringKey, resetString);
}

std::optional<nlohmann::json> SaveLoadManager::ReadRecord(const char* key) {
    const std::string text = Store().GetString(key, "");
    if (text.empty()) return std::nullopt;
    std::string problem;
    std::optional<nlohmann::json> json = engine::ParseJson(text, problem);
    if (json && json->is_object()) return json;
    if (json) problem = "not a JSON object";

    // Keep what we could not read where nothing overwrites it, and start this record afresh.
    std::string backupKey = std::string(key) + UnreadableSuffix;
    // Earlier backups are not overwritten: if the plain suffix is taken, the names tried next end
    // in .unreadable2, .unreadable3 and so on.
    for (int n = 2; Store().HasKey(backupKey); ++n) backupKey = std::string(key) + UnreadableSuffix + std::to_string(n);
    Store().SetString(backupKey, text);
    engine::Log::Error(std::string("[SaveLoadManager] stored ") + key + " is not a JSON record (" + problem +
                       "); kept it as " + backupKey + " and started that record fresh");
    return std::nullopt;
}

void SaveLoadManager::LoadMissionData() {
    if (auto json = ReadRecord(MissionDataKey)) {
        missionData = json->get<MissionData>();
        KeepInRange(missionData);
    } else {
        missionData = MissionData{};
        missionData.Initialize();
    }
}

void SaveLoadManager::LoadPlayerData() {
    if (auto json = ReadRecord(PlayerDataKey)) {
        playerData = json->get<PlayerSaveData>();
        KeepInRange(playerData);
    } else {
        playerData = PlayerSaveData{};
        playerData.Initialize();
    }
}

void SaveLoadManager::LoadSettingsData() {
    if (auto json = ReadRecord(SettingsDataKey)) {
        settingsData = json->get<SettingsData>();
    } else {
        settingsData = SettingsData{};
        settingsData.Initialize();
    }
    // The language is passed on whether it was loaded or defaulted, so LanguageManager has to
    // exist before this runs from Awake.
    if (LanguageManager::instance) {
        LanguageManager::instance->Initialize(settingsData.language);
    } else {
        engine::Log::Error("[SaveLoadManager] no LanguageManager in the scene before the saved records");
    }
}

void SaveLoadManager::Write(const char* key, const std::string& text, std::optional<std::string>& lastSaved) {
    // Loading leaves lastSaved empty, so the first save of a record reaches the store even if
    // nothing changed.
    if (lastSaved && *lastSaved == text) return;
    lastSaved = text;
    Store().SetString(key, text);
}

void SaveLoadManager::SavePlayerData() { Write(PlayerDataKey, nlohmann::json(playerData).dump(), lastSavedPlayerData); }

void SaveLoadManager::SaveMissionData() {
    Write(MissionDataKey, nlohmann::json(missionData).dump(), lastSavedMissionData);
}

void SaveLoadManager::SaveSettingsData() {
    Write(SettingsDataKey, nlohmann::json(settingsData).dump(), lastSavedSettingsData);
}

// Loading defaults does not store them, so a new player has no saved game until the first
// SavePlayerData.
bool SaveLoadManager::HasSavedGame() const { return Store().HasKey(PlayerDataKey); }

} // namespace Korvan
