#pragma once
// The in-memory twin of the SQLite store, for tests and headless runs. Nothing outlives the
// object. It counts what the game asks of it so tests can check when records are written.
#include "engine/store/KeyValueStore.h"
#include "engine/store/ValueTable.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Only clears the pending flag (keeps it while a save problem is set).
    void Flush() override;
    bool HasPendingChanges() const override { return pending; }

    std::vector<std::string> Keys() const override;

    // Calls of Flush(), whether or not anything was pending.
    int FlushCount() const { return flushCount; }
    // Calls of any Set, DeleteKey or DeleteAll.
    int WriteCount() const { return writeCount; }

    // While not empty, flushes keep the changes pending and SaveProblem() returns this, as a
    // store on a full disk would.
    void SetSaveProblemForTesting(std::string problem) { saveProblem = std::move(problem); }
    std::string SaveProblem() const override { return saveProblem; }

private:
    void Changed();

    ValueTable values;
    bool pending = false;
    int flushCount = 0;
    int writeCount = 0;
    std::string saveProblem;
};

} // namespace engine
