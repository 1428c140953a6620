/*
 * Keeps typed values in an ordered map and answers typed reads from it. The Of... builders tag a
 * value with its kind, Set stores it, and the getters go through Find and check the tag before
 * using the matching field.
 */
#include "engine/store/ValueTable.h"

#include <utility>

namespace engine {

// Only the field that matches kind carries the value; the other fields keep their defaults.
StoredValue StoredValue::OfInt(int value) {
    StoredValue v;
    v.kind = Kind::Int;
    v.intValue = value;
    return v;
}

StoredValue StoredValue::OfFloat(float value) {
    StoredValue v;
    v.kind = Kind::Float;
    v.floatValue = value;
    return v;
}

StoredValue StoredValue::OfString(std::string_view value) {
    StoredValue v;
    v.kind = Kind::String;
    // Copies by length, so zero bytes inside the text are kept.
    v.stringValue.assign(value.data(), value.size());
    return v;
}

const StoredValue* ValueTable::Find(std::string_view key) const {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

// A key of another kind counts as absent: after a float 2.5 is set, GetInt with default 7 returns
// 7, with no conversion.
int ValueTable::GetInt(std::string_view key, int defaultValue) const {
    const StoredValue* v = Find(key);
    return v && v->kind == StoredValue::Kind::Int ? v->intValue : defaultValue;
}

float ValueTable::GetFloat(std::string_view key, float defaultValue) const {
    const StoredValue* v = Find(key);
    return v && v->kind == StoredValue::Kind::Float ? v->floatValue : defaultValue;
}

std::string ValueTable::GetString(std::string_view key, std::string_view defaultValue) const {
    const StoredValue* v = Find(key);
    if (v && v->kind == StoredValue::Kind::String) return v->stringValue;
    return std::string(defaultValue);
}

void ValueTable::Set(std::string_view key, StoredValue value) {
    const auto it = entries.find(key);
    if (it != entries.end()) {
        it->second = std::move(value);
        return;
    }
    entries.emplace(std::string(key), std::move(value));
}

bool ValueTable::Has(std::string_view key) const { return Find(key) != nullptr; }

void ValueTable::Erase(std::string_view key) {
    const auto it = entries.find(key);
    if (it != entries.end()) entries.erase(it);
}

// Returns copies in the map's ascending key order, so the caller may erase entries while walking
// the list.
std::vector<std::string> ValueTable::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries) keys.push_back(entry.first);
    return keys;
}

} // namespace engine
