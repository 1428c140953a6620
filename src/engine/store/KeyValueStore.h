#pragma once
// The persistent key-value store the game keeps its records and flags in.
//
// A key holds exactly one value of one kind (int, float or string). Setting a key with another
// kind replaces the old value; reading a key with the wrong kind, or a missing key, returns the
// caller's default. Keys are compared byte for byte and may be any text, the empty text included.
// Reads come from memory; changes become durable only when Flush() succeeds.
//
// Single-threaded: call only from the engine's main thread.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    // Deleting a missing key is harmless.
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Writes every change made since the last successful flush to durable storage now.
    // The engine calls it at the end of each frame in which something changed, and on pause.
    virtual void Flush() = 0;
    // True from the first change after a successful flush until the next successful flush.
    virtual bool HasPendingChanges() const = 0;

    // Every key present, in ascending byte order.
    virtual std::vector<std::string> Keys() const = 0;

    // True when the durable copy holds a row under this key that could not be read (so HasKey
    // is false), until the key is written or deleted. Tells "never stored" from "damaged".
    virtual bool IsUnreadable(std::string_view /*key*/) const { return false; }

    // Why changes are not reaching durable storage right now (a read-only folder, a full disk),
    // for the log and for a notice to the player; empty while saving works.
    virtual std::string SaveProblem() const { return {}; }

protected:
    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = default;
    KeyValueStore& operator=(const KeyValueStore&) = default;
};

} // namespace engine
