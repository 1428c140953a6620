/*
 * Turns JSON text into a complete day cycle. FromJson begins with the built-in values and lets a
 * reader for each entry replace its own, so a bad entry costs that entry alone. The readers check
 * everything before they write, and report through Warn when they give up. Shipped loads the
 * resource on first use and hands the same object to later callers.
 */
#include "game/scenery/DayCycle.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/JsonField.h"
#include "engine/data/JsonParse.h"
#include "engine/resources/Resources.h"

namespace Korvan {
namespace {

using nlohmann::json;

constexpr const char* ResourcePath = "Scenery/DayCycle";

// Returns nothing, which lets the void readers log and leave in one statement with return
// Warn(...).
void Warn(std::string_view name, const std::string& what) {
    engine::Log::Warning("[DayCycle] " + std::string(name) + ": " + what + "; using the default");
}

std::optional<engine::Color> ColorOf(const json& j) {
    if (!j.is_string()) return std::nullopt;
    return engine::Color::FromHex(j.get<std::string>());
}

// A finite number a float can hold, or nothing.
std::optional<float> FloatOf(const json& j) {
    float value = 0.0f;
    engine::JsonFields fields(json(), "");
    // The type test comes first, so a quoted number such as "0.5" is refused; ReadElement then
    // does the conversion and can still fail.
    if (!j.is_number() || !fields.ReadElement("", j, value)) return std::nullopt;
    return value;
}

// [[t, "#colour"], ...]
void ReadGradient(const json& root, const char* key, engine::Gradient& out, std::string_view name) {
    if (!root.contains(key)) return Warn(name, std::string("no \"") + key + "\"");
    const json& list = root[key];
    if (!list.is_array() || list.empty()) return Warn(name, std::string("\"") + key + "\" is not a list of keys");
    // Keys are gathered here and handed to out only after the last one passes: if the third of
    // four is bad, the default gradient stays whole instead of being mixed with the file's keys.
    std::vector<engine::Gradient::Key> keys;
    for (const json& entry : list) {
        std::optional<engine::Color> c;
        std::optional<float> t;
        if (entry.is_array() && entry.size() == 2) {
            t = FloatOf(entry[0]);
            c = ColorOf(entry[1]);
        }
        if (!c || !t) return Warn(name, std::string("a key of \"") + key + "\" is not [time, colour]");
        keys.push_back({*t, *c});
    }
    out.SetKeys(std::move(keys));
}

void ReadCurve(const json& root, const char* key, engine::ValueCurve& out, std::string_view name) {
    if (!root.contains(key)) return Warn(name, std::string("no \"") + key + "\"");
    const json& list = root[key];
    if (!list.is_array() || list.empty()) return Warn(name, std::string("\"") + key + "\" is not a list of keys");
    std::vector<engine::ValueCurve::Key> keys;
    for (const json& entry : list) {
        // The value is read only once t is set, which proves that the entry is an array of two and
        // that entry[1] exists.
        const std::optional<float> t = entry.is_array() && entry.size() == 2 ? FloatOf(entry[0]) : std::nullopt;
        const std::optional<float> v = t ? FloatOf(entry[1]) : std::nullopt;
        if (!t || !v) return Warn(name, std::string("a key of \"") + key + "\" is not [time, value]");
        keys.push_back({*t, *v});
    }
    out.SetKeys(std::move(keys));
}

void ReadColor(const json& root, const char* key, engine::Color& out, std::string_view name) {
    std::optional<engine::Color> c;
    if (root.contains(key)) c = ColorOf(root[key]);
    if (!c) return Warn(name, std::string("\"") + key + "\" is not a colour");
    out = *c;
}

DayCycle Defaults() {
    // A plain cycle that still reads as day and night when the data is missing.
    DayCycle d;
    const engine::Color day = engine::Color::FromBytes(170, 200, 232), night = engine::Color::FromBytes(30, 28, 64);
    // Day fades to night over the first quarter, night holds to 0.75, and day returns by 1; equal
    // end keys hide the jump when the time wraps.
    const std::vector<engine::Gradient::Key> sky{{0.0f, day}, {0.25f, night}, {0.75f, night}, {1.0f, day}};
    d.ambientLight.SetKeys({{0.0f, engine::Color::White()}, {0.3f, engine::Color(0.35f, 0.36f, 0.55f)},
                            {0.7f, engine::Color(0.35f, 0.36f, 0.55f)}, {1.0f, engine::Color::White()}});
    d.fog.SetKeys(sky);
    d.skyZenith.SetKeys(sky);
    d.skyHorizon.SetKeys(sky);
    d.sunFlarePower.SetKeys({{0.0f, engine::Color::White()}, {0.2f, engine::Color::Clear()}, {0.8f, engine::Color::Clear()},
                             {1.0f, engine::Color::White()}});
    d.moonFlarePower.SetKeys({{0.3f, engine::Color::Clear()}, {0.4f, engine::Color::White()}, {0.6f, engine::Color::White()},
                              {0.7f, engine::Color::Clear()}});
    d.lightPower.SetKeys({{0.0f, engine::Color::White()}});
    // One full turn of the sky per day, so the 360 degrees at the end match the 0 at the start.
    d.rotationCurve.SetKeys({{0.0f, 0.0f}, {1.0f, 360.0f}});
    return d;
}

} // namespace

DayCycle DayCycle::FromJson(std::string_view text, std::string_view name) {
    DayCycle d = Defaults();
    std::string problem;
    const std::optional<json> parsed = engine::ParseJson(text, problem);
    if (!parsed || !parsed->is_object()) {
        engine::Log::Error("[DayCycle] " + std::string(name) + " is not a JSON object; using the built-in cycle");
        return d;
    }
    const json& root = *parsed;
    // A missing speed is treated like a bad one. Zero is accepted and would stop the clock; the
    // default of 0.0025 makes a day last 400 seconds.
    const std::optional<float> speed = root.contains("speed") ? FloatOf(root["speed"]) : std::nullopt;
    if (speed && *speed >= 0.0f)
        d.speed = *speed;
    else
        Warn(name, "\"speed\" is not a number of at least 0");
    ReadGradient(root, "ambientLight", d.ambientLight, name);
    ReadGradient(root, "fog", d.fog, name);
    ReadGradient(root, "sunFlarePower", d.sunFlarePower, name);
    ReadGradient(root, "moonFlarePower", d.moonFlarePower, name);
    ReadGradient(root, "lightPower", d.lightPower, name);
    ReadGradient(root, "skyZenith", d.skyZenith, name);
    ReadGradient(root, "skyHorizon", d.skyHorizon, name);
    ReadCurve(root, "rotationCurve", d.rotationCurve, name);
    ReadColor(root, "rainFog", d.rainFog, name);
    ReadColor(root, "snowFog", d.snowFog, name);
    return d;
}

const DayCycle& DayCycle::Shipped() {
    // A function-local static: the first call loads, and the result, fallback included, is kept
    // until the program ends, so the returned reference stays valid.
    static const DayCycle cycle = [] {
        const std::optional<std::string> text = engine::Resources::LoadText(ResourcePath);
        if (!text) {
            engine::Log::Error(std::string("[DayCycle] ") + ResourcePath + " is missing; using the built-in cycle");
            return Defaults();
        }
        return FromJson(*text, ResourcePath);
    }();
    return cycle;
}

} // namespace Korvan
