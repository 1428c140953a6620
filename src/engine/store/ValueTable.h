#pragma once
// The in-memory side shared by the store implementations: typed values by key with the
// store's kind rules. Not a store on its own; it knows nothing about pending changes.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct StoredValue {
    // The numbers are what the SQLite store writes in its kind column: never renumber.
    enum class Kind { Int = 1, Float = 2, String = 3 };

    Kind kind = Kind::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    static StoredValue OfInt(int value);
    static StoredValue OfFloat(float value);
    static StoredValue OfString(std::string_view value);
};

class ValueTable {
public:
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;

    // Replaces whatever the key held, of any kind.
    void Set(std::string_view key, StoredValue value);
    bool Has(std::string_view key) const;
    void Erase(std::string_view key);
    void Clear() { entries.clear(); }
    std::vector<std::string> Keys() const;
    // Null when absent; valid until the key is next changed.
    const StoredValue* Find(std::string_view key) const;

private:
    std::map<std::string, StoredValue, std::less<>> entries;
};

} // namespace engine
