#include "game/core/ItemBridge.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "game/core/GameText.h"

namespace Korvan {
namespace {

using engine::Vector2;

const std::vector<FightWeapon>& BuiltInWeapons() {
    static const std::vector<FightWeapon> weapons = [] {
        std::vector<FightWeapon> list;
        list.push_back({"fist0", "Fist", false, false, 0.5f, {{7, 6}, {9, 4}, {6, 9}, {12, 7}}, nullptr});
        for (int i = 1; i <= 7; ++i)
            list.push_back({"dagger" + std::to_string(i), "Dagger", false, true, 0.7f,
                            {{8, 5}, {10, 6}, {7, 10}, {13, 6}}, nullptr});
        return list;
    }();
    return weapons;
}

const std::vector<FightHat>& BuiltInHats() {
    static const std::vector<FightHat> hats = {{"hat0", nullptr}, {"samurai", nullptr}, {"goku", nullptr},
                                               {"viking", nullptr}};
    return hats;
}

} // namespace

const FightWeapon& CurrentPlayerWeapon() { return BuiltInWeapons().front(); }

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

std::string PlayerAttackAnimation(int comboIndex) {
    return CurrentPlayerWeapon().categoryId + "Attack" + std::to_string(comboIndex);
}

std::string PlayerIdleAnimation() { return CurrentPlayerWeapon().categoryId + "Idle"; }

Vector2 PlayerImpactVector(int comboIndex) {
    const auto& vectors = CurrentPlayerWeapon().hitVectors;
    if (vectors.empty()) return {};
    const int index = engine::Mathf::Clamp(comboIndex, 0, static_cast<int>(vectors.size()) - 1);
    return vectors[static_cast<std::size_t>(index)];
}

void ToggleFighterTrails(bool /*on*/) {}
void DropFighterItems(Vector2 /*impactVector*/) {}
void RecoverFighterItems() {}
void UpdateFighterBelt() {}
bool ItemScreensOpen() { return false; }

std::string LevelToBeltString(int level) {
    static constexpr std::array<const char*, 17> keys = {
        "no",     "white",       "yellow", "yellowBlack", "green", "greenBlack", "purple", "purpleBlack", "orange",
        "orangeBlack", "blue", "blueBlack", "brown",  "brownBlack", "red",   "redBlack",   "black"};
    if (level < 0 || level >= static_cast<int>(keys.size())) return GameText("eclipse");
    return GameText(keys[static_cast<std::size_t>(level)]);
}

engine::Color BeltColor(int colorIndex) {
    static constexpr std::array<engine::Color, 16> colors = {
        engine::Color(0.95f, 0.95f, 0.95f), engine::Color(1.0f, 0.86f, 0.1f),  engine::Color(1.0f, 0.86f, 0.1f),
        engine::Color(0.2f, 0.72f, 0.25f),  engine::Color(0.2f, 0.72f, 0.25f), engine::Color(0.55f, 0.25f, 0.75f),
        engine::Color(0.55f, 0.25f, 0.75f), engine::Color(1.0f, 0.55f, 0.1f),  engine::Color(1.0f, 0.55f, 0.1f),
        engine::Color(0.15f, 0.4f, 0.9f),   engine::Color(0.15f, 0.4f, 0.9f),  engine::Color(0.5f, 0.3f, 0.15f),
        engine::Color(0.5f, 0.3f, 0.15f),   engine::Color(0.85f, 0.1f, 0.1f),  engine::Color(0.85f, 0.1f, 0.1f),
        engine::Color(0.08f, 0.08f, 0.08f)};
    return colors[static_cast<std::size_t>(engine::Mathf::Clamp(colorIndex, 0, 15))];
}

} // namespace Korvan
