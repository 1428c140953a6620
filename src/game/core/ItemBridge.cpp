/*
 * Answers the fight's questions about weapons, hats and belts from constant tables. The weapon and
 * hat lists are built on first use and then live until the program ends, so the references and
 * pointers handed out stay valid. The player's animation names and impacts all derive from
 * CurrentPlayerWeapon, so they change together with it.
 */
#include "game/core/ItemBridge.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/VectorPicture.h"
#include "engine/resources/Resources.h"
#include "game/core/GameText.h"

namespace Korvan {
namespace {

using engine::Vector2;

// Light pictures, so the colour the game lays over them shows.
constexpr const char* DaggerPicture = R"({"width": 72, "height": 18, "pivot": [0.18, 0.5], "pixelsPerUnit": 130,
    "shapes": [
        {"type": "rect", "min": [1, 6], "max": [13, 12], "radius": 2, "fill": "#8A8A8A"},
        {"type": "rect", "min": [12, 2], "max": [16, 16], "radius": 1, "fill": "#D0D0D0"},
        {"type": "polygon", "points": [[16, 5], [58, 6], [71, 9], [58, 12], [16, 13]], "fill": "#FFFFFF", "stroke": "#B8B8B8", "strokeWidth": 1.5}
    ]})";
constexpr const char* SamuraiPicture = R"({"width": 96, "height": 34, "pivot": [0.5, 0.22], "pixelsPerUnit": 150,
    "shapes": [
        {"type": "polygon", "points": [[2, 30], [48, 2], [94, 30], [48, 25]], "fill": "#FFFFFF", "stroke": "#A9A9A9", "strokeWidth": 2},
        {"type": "line", "points": [[20, 22], [48, 8], [76, 22]], "width": 2, "color": "#BDBDBD"}
    ]})";
constexpr const char* GokuPicture = R"({"width": 72, "height": 52, "pivot": [0.5, 0.2], "pixelsPerUnit": 150,
    "shapes": [
        {"type": "polygon", "points": [[6, 44], [2, 22], [16, 30], [14, 6], [28, 24], [36, 1], [44, 24], [58, 6], [56, 30], [70, 22], [66, 44], [36, 50]],
         "fill": "#FFFFFF", "stroke": "#A9A9A9", "strokeWidth": 2}
    ]})";
constexpr const char* VikingPicture = R"({"width": 90, "height": 46, "pivot": [0.5, 0.18], "pixelsPerUnit": 150,
    "shapes": [
        {"type": "polygon", "points": [[18, 40], [20, 20], [45, 8], [70, 20], [72, 40]], "fill": "#FFFFFF", "stroke": "#A9A9A9", "strokeWidth": 2},
        {"type": "polygon", "points": [[20, 26], [4, 14], [2, 2], [14, 12], [24, 20]], "fill": "#E6E6E6"},
        {"type": "polygon", "points": [[70, 26], [86, 14], [88, 2], [76, 12], [66, 20]], "fill": "#E6E6E6"}
    ]})";

// The catalogue's picture when the game has one, else a built-in stand-in.
std::shared_ptr<const engine::Sprite> Picture(const std::string& path, const char* fallbackJson) {
    // Locate is asked first, so the built-in picture is used only when no resource exists under
    // the path. With neither, the sprite is null.
    if (engine::Resources::Locate(path)) return engine::VectorPicture::Load(path);
    return fallbackJson ? engine::VectorPicture::FromJson(fallbackJson, path) : nullptr;
}

// The static list is filled once, by the first caller, and that call also loads the dagger
// pictures. Nothing may be added later, because callers keep pointers into the vector.
const std::vector<FightWeapon>& BuiltInWeapons() {
    static const std::vector<FightWeapon> weapons = [] {
        std::vector<FightWeapon> list;
        // The fist must stay first: CurrentPlayerWeapon returns the front entry. It has no
        // picture, so code drawing a weapon must accept a null sprite.
        list.push_back({"fist0", "Fist", false, false, 0.5f, {{7, 6}, {9, 4}, {6, 9}, {12, 7}}, nullptr});
        // Makes dagger1 to dagger7, which differ only in their id and picture path.
        for (int i = 1; i <= 7; ++i) {
            const std::string id = "dagger" + std::to_string(i);
            list.push_back({id, "Dagger", false, true, 0.7f, {{8, 5}, {10, 6}, {7, 10}, {13, 6}},
                            Picture("Items/Weapons/" + id, DaggerPicture)});
        }
        return list;
    }();
    return weapons;
}

// Built once like the weapons. The entry hat0 carries no picture, so a found hat can still have a
// null sprite.
const std::vector<FightHat>& BuiltInHats() {
    static const std::vector<FightHat> hats = {{"hat0", nullptr},
                                               {"samurai", Picture("Items/Hats/samurai", SamuraiPicture)},
                                               {"goku", Picture("Items/Hats/goku", GokuPicture)},
                                               {"viking", Picture("Items/Hats/viking", VikingPicture)}};
    return hats;
}

} // namespace

const FightWeapon& CurrentPlayerWeapon() { return BuiltInWeapons().front(); }

// Compares ids exactly, including case, and logs a miss, so callers must check for null before
// using the result.
const FightWeapon* FindWeapon(std::string_view id) {
    for (const auto& weapon : BuiltInWeapons())
        if (weapon.id == id) return &weapon;
    engine::Log::Warning("[ItemBridge] unknown weapon " + std::string(id));
    return nullptr;
}

const FightHat* FindHat(std::string_view id) {
    for (const auto& hat : BuiltInHats())
        if (hat.id == id) return &hat;
    engine::Log::Warning("[ItemBridge] unknown hat " + std::string(id));
    return nullptr;
}

// The name is category, "Attack" and step: with the fist equipped, step 2 gives "FistAttack2". The
// step is not clamped here, unlike in PlayerImpactVector.
std::string PlayerAttackAnimation(int comboIndex) {
    return CurrentPlayerWeapon().categoryId + "Attack" + std::to_string(comboIndex);
}

std::string PlayerIdleAnimation() { return CurrentPlayerWeapon().categoryId + "Idle"; }

Vector2 PlayerImpactVector(int comboIndex) {
    const auto& vectors = CurrentPlayerWeapon().hitVectors;
    if (vectors.empty()) return {};
    // Steps outside the list use its nearest end: with the fist's four vectors, step 6 becomes
    // index 3 and gives {12, 7}, while step -1 gives {7, 6}.
    const int index = engine::Mathf::Clamp(comboIndex, 0, static_cast<int>(vectors.size()) - 1);
    return vectors[static_cast<std::size_t>(index)];
}

void ToggleFighterTrails(bool /*on*/) {}
void DropFighterItems(Vector2 /*impactVector*/) {}
void RecoverFighterItems() {}
void StraightenFighterWeapons() {}
void UpdateFighterBelt() {}
bool ItemScreensOpen() { return false; }

// Level 0 looks up "no", level 1 "white" and level 16 "black". A level below 0 or above 16 gets
// the text for "eclipse". The strings are text keys, so changing one breaks its lookup in the
// language tables.
std::string LevelToBeltString(int level) {
    static constexpr std::array<const char*, 17> keys = {
        "no",     "white",       "yellow", "yellowBlack", "green", "greenBlack", "purple", "purpleBlack", "orange",
        "orangeBlack", "blue", "blueBlack", "brown",  "brownBlack", "red",   "redBlack",   "black"};
    if (level < 0 || level >= static_cast<int>(keys.size())) return GameText("eclipse");
    return GameText(keys[static_cast<std::size_t>(level)]);
}

// The colours follow the order of the belt names from "white" on, so a belt's index is one less
// than its level: yellowBlack is level 3 and index 2. A plain belt and its black-striped partner
// share a colour.
engine::Color BeltColor(int colorIndex) {
    static constexpr std::array<engine::Color, 16> colors = {
        engine::Color(0.95f, 0.95f, 0.95f), engine::Color(1.0f, 0.86f, 0.1f),  engine::Color(1.0f, 0.86f, 0.1f),
        engine::Color(0.2f, 0.72f, 0.25f),  engine::Color(0.2f, 0.72f, 0.25f), engine::Color(0.55f, 0.25f, 0.75f),
        engine::Color(0.55f, 0.25f, 0.75f), engine::Color(1.0f, 0.55f, 0.1f),  engine::Color(1.0f, 0.55f, 0.1f),
        engine::Color(0.15f, 0.4f, 0.9f),   engine::Color(0.15f, 0.4f, 0.9f),  engine::Color(0.5f, 0.3f, 0.15f),
        engine::Color(0.5f, 0.3f, 0.15f),   engine::Color(0.85f, 0.1f, 0.1f),  engine::Color(0.85f, 0.1f, 0.1f),
        engine::Color(0.08f, 0.08f, 0.08f)};
    // An index of 20 becomes 15, the near-black last entry, and a negative one becomes 0.
    return colors[static_cast<std::size_t>(engine::Mathf::Clamp(colorIndex, 0, 15))];
}

} // namespace Korvan
