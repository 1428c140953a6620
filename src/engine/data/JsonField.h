#pragma once
// Reading typed fields of one JSON object from outside data, with one set of rules for every
// reader (saved records, the item catalogue, assets, leaderboard answers):
// - a key that is absent or null leaves the field as it was and is not an error;
// - a value of the wrong JSON type is an error;
// - a number must lie inside the field's range (by default the range of its C++ type), so a
//   float-to-int or double-to-float conversion never meets a value it cannot hold;
// - an integer field takes a number with a fraction only as the rules say (see JsonIntegers).
// Errors read "<where>: \"<key>\" must be <what>", where names the file and the entry.
//
// Header-only so that the leaderboard's wire records (which link no engine) can use it too.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// How an integer field treats a JSON number with a fraction part.
enum class JsonIntegers {
    Whole,    // 3 and 3.0 are fine; 3.5 is an error
    Truncate, // 3.7 reads as 3 (older saved records were written that way)
    Strict,   // only JSON integers; 3.0 is an error
};

// What a value outside the field's range does.
enum class JsonOutOfRange {
    Reject, // an error
    Clamp,  // the nearest end of the range, reported through Warnings() (a saved coin balance
            // too large for an int keeps as many coins as it can, rather than none)
};

struct JsonFieldRules {
    JsonIntegers integers = JsonIntegers::Whole;
    JsonOutOfRange outOfRange = JsonOutOfRange::Reject;
};

namespace detail {

template <class T>
std::string JsonNumberText(T value) {
    if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else {
        std::string text = std::to_string(value);
        // "0.500000" reads better as "0.5".
        if (text.find('.') != std::string::npos) {
            while (!text.empty() && text.back() == '0') text.pop_back();
            if (!text.empty() && text.back() == '.') text.pop_back();
        }
        return text;
    }
}

template <class T>
std::string JsonRangeText(const char* kind, T min, T max) {
    const bool full = min == std::numeric_limits<T>::lowest() && max == std::numeric_limits<T>::max();
    if (full) return kind;
    return std::string(kind) + " from " + JsonNumberText(min) + " to " + JsonNumberText(max);
}

} // namespace detail

class JsonFields {
public:
    JsonFields(const nlohmann::json& objectValue, std::string whereValue, JsonFieldRules rulesValue = {})
        : object(objectValue), where(std::move(whereValue)), rules(rulesValue) {}

    // Each returns false (and sets Error()) for a value present but unusable; out is then left
    // as it was. Absent or null: true, out unchanged.
    bool Read(const char* key, bool& out) {
        const nlohmann::json* value = Find(key);
        if (!value) return true;
        if (!value->is_boolean()) return Fail(key, "true or false");
        out = value->get<bool>();
        return true;
    }

    bool Read(const char* key, std::string& out) {
        const nlohmann::json* value = Find(key);
        if (!value) return true;
        if (!value->is_string()) return Fail(key, "a string");
        out = value->get_ref<const std::string&>();
        return true;
    }

    template <class T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
    bool Read(const char* key, T& out) {
        return Read(key, out, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
    }

    template <class T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
    bool Read(const char* key, T& out, T min, T max) {
        const nlohmann::json* value = Find(key);
        if (!value) return true;
        return ReadNumber(key, *value, out, min, max);
    }

    // A number that is not a field of an object (an element of a list): named "<key> <index>".
    template <class T>
    bool ReadElement(const std::string& name, const nlohmann::json& value, T& out,
                     T min = std::numeric_limits<T>::lowest(), T max = std::numeric_limits<T>::max()) {
        if (value.is_null()) return true;
        return ReadNumber(name.c_str(), value, out, min, max);
    }

    // The array (or object) under key, or nullptr when absent; an error when of another type.
    bool Array(const char* key, const nlohmann::json*& out) { return Container(key, out, true); }
    bool Object(const char* key, const nlohmann::json*& out) { return Container(key, out, false); }

    const std::string& Error() const { return error; }
    // Values that were clamped (JsonOutOfRange::Clamp), one text each.
    const std::vector<std::string>& Warnings() const { return warnings; }
    const std::string& Where() const { return where; }

private:
    const nlohmann::json* Find(const char* key) const {
        if (!object.is_object()) return nullptr;
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) return nullptr;
        return &*it;
    }

    bool Container(const char* key, const nlohmann::json*& out, bool array) {
        out = nullptr;
        const nlohmann::json* value = Find(key);
        if (!value) return true;
        if (array ? !value->is_array() : !value->is_object()) return Fail(key, array ? "a list" : "an object");
        out = value;
        return true;
    }

    template <class T>
    bool ReadNumber(const char* key, const nlohmann::json& value, T& out, T min, T max) {
        if constexpr (std::is_integral_v<T>) {
            const std::string expected = detail::JsonRangeText("a whole number", min, max);
            if (!value.is_number()) return Fail(key, expected);
            if (value.is_number_unsigned()) {
                const auto wide = value.get<unsigned long long>();
                if (std::cmp_greater(wide, max)) return OutOfRange(key, expected, max, out);
                if (std::cmp_less(wide, min)) return OutOfRange(key, expected, min, out);
                out = static_cast<T>(wide);
                return true;
            }
            if (value.is_number_integer()) {
                const auto wide = value.get<long long>();
                if (std::cmp_less(wide, min)) return OutOfRange(key, expected, min, out);
                if (std::cmp_greater(wide, max)) return OutOfRange(key, expected, max, out);
                out = static_cast<T>(wide);
                return true;
            }
            // A JSON number with a fraction part (or written with an exponent).
            if (rules.integers == JsonIntegers::Strict) return Fail(key, expected);
            double real = value.get<double>();
            if (!std::isfinite(real)) return Fail(key, expected);
            if (rules.integers == JsonIntegers::Truncate) real = std::trunc(real);
            if (real != std::trunc(real)) return Fail(key, expected);
            // Compare in double; the ends of a 64-bit type round outwards there, so the one
            // value equal to the rounded top end is taken as the top end itself.
            if (real < static_cast<double>(min)) return OutOfRange(key, expected, min, out);
            if (real > static_cast<double>(max)) return OutOfRange(key, expected, max, out);
            out = real == static_cast<double>(max) ? max : static_cast<T>(real);
            return true;
        } else {
            const std::string expected = detail::JsonRangeText("a number", min, max);
            if (!value.is_number()) return Fail(key, expected);
            const double real = value.get<double>();
            if (!std::isfinite(real)) return Fail(key, expected);
            if (real < static_cast<double>(min)) return OutOfRange(key, expected, min, out);
            if (real > static_cast<double>(max)) return OutOfRange(key, expected, max, out);
            out = static_cast<T>(real);
            return true;
        }
    }

    template <class T>
    bool OutOfRange(const char* key, const std::string& expected, T nearest, T& out) {
        if (rules.outOfRange == JsonOutOfRange::Clamp) {
            out = nearest;
            warnings.push_back(where + ": \"" + key + "\" must be " + expected + "; kept " +
                               detail::JsonNumberText(nearest));
            return true;
        }
        return Fail(key, expected);
    }

    bool Fail(const char* key, const std::string& expected) {
        error = where + ": \"" + key + "\" must be " + expected;
        return false;
    }

    const nlohmann::json& object;
    std::string where;
    JsonFieldRules rules;
    std::string error;
    std::vector<std::string> warnings;
};

} // namespace engine
