/*
 * Keeps values in a ValueTable that reads go straight to, while sets and deletes alter the table
 * and then call Changed(), which counts the call and marks the store pending until Flush() clears
 * the mark.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

int MemoryStore::GetInt(std::string_view key, int defaultValue) const { return values.GetInt(key, defaultValue); }

float MemoryStore::GetFloat(std::string_view key, float defaultValue) const {
    return values.GetFloat(key, defaultValue);
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return values.GetString(key, defaultValue);
}

void MemoryStore::SetInt(std::string_view key, int value) {
    values.Set(key, StoredValue::OfInt(value));
    Changed();
}

void MemoryStore::SetFloat(std::string_view key, float value) {
    values.Set(key, StoredValue::OfFloat(value));
    Changed();
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    values.Set(key, StoredValue::OfString(value));
    Changed();
}

bool MemoryStore::HasKey(std::string_view key) const { return values.Has(key); }

void MemoryStore::DeleteKey(std::string_view key) {
    values.Erase(key);
    // Runs even if the key was missing, so a delete that removes nothing still counts as a write
    // and leaves the store pending.
    Changed();
}

void MemoryStore::DeleteAll() {
    values.Clear();
    Changed();
}

void MemoryStore::Flush() {
    ++flushCount;
    // The call is counted above even when a save problem keeps the changes pending.
    if (saveProblem.empty()) pending = false;
}

std::vector<std::string> MemoryStore::Keys() const { return values.Keys(); }

void MemoryStore::Changed() {
    ++writeCount;
    pending = true;
}

} // namespace engine
