/*
 * Turns the JSON text of weapon categories and hats into linked, ready-to-use items.
 * ParseConfigRoot reads and checks the text without touching a catalogue; Load then takes over the
 * result, fills in names, indices, ownership and pictures, and builds the lookups by id. Those
 * lookups and each weapon's category pointer refer to elements inside root, and each item points
 * back to its catalogue, so root's vectors must not grow or be reordered after a load. The store,
 * picture and name functions come in through Services, and each may be unset. A failed parse or a
 * duplicate id leaves the catalogue empty, with the reason in error.
 */
#include "game/items/ItemCatalogue.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/data/JsonField.h"
#include "engine/data/JsonParse.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/localization/TextKeys.h"

namespace Korvan {
namespace {

using nlohmann::json;

// Only the letters A to Z change, whatever the locale, so ids built from the result are the same
// on every machine.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The id comes from the category and the position in its list: the third weapon of "Sword1h" is
// "sword1h2". The stored ownership key and the picture path are built from it, so inserting or
// reordering weapons in the JSON hands a player's saved weapon to another entry; new ones belong
// at the end.
std::string WeaponId(std::string_view categoryId, int index) { return Lower(categoryId) + std::to_string(index); }

// A key that is absent keeps the field's zero value; a key of the wrong JSON type or a number
// out of its field's range is an error naming the record and the key.
bool Failed(const engine::JsonFields& fields, std::string& error) {
    // Returning false in every case lets the readers end in one expression: the reads are chained
    // with &&, the first failure stops the chain, and this passes its message on.
    error = fields.Error();
    return false;
}

bool ReadWeapon(const json& value, const std::string& where, Weapon& weapon, std::string& error) {
    if (!value.is_object()) {
        error = where + " is not an object";
        return false;
    }
    engine::JsonFields fields(value, where);
    return (fields.Read("EnglishName", weapon.EnglishName) && fields.Read("price", weapon.price) &&
            fields.Read("unlockLevel", weapon.unlockLevel)) ||
           Failed(fields, error);
}

bool ReadHat(const json& value, const std::string& where, Hat& hat, std::string& error) {
    if (!value.is_object()) {
        error = where + " is not an object";
        return false;
    }
    // Unlike a weapon, whose id is worked out from its position, a hat carries its id in the data,
    // so hats can be reordered (apart from the first) without losing their saved ownership.
    engine::JsonFields fields(value, where);
    return (fields.Read("EnglishName", hat.EnglishName) && fields.Read("id", hat.id) &&
            fields.Read("unlockLevel", hat.unlockLevel)) ||
           Failed(fields, error);
}

bool ReadCategory(const json& value, const std::string& where, WeaponCategory& category, std::string& error) {
    if (!value.is_object()) {
        error = where + " is not an object";
        return false;
    }
    engine::JsonFields fields(value, where);
    // These stay null when the key is absent. That is no error here; Check later refuses the
    // category for having too few hit vectors or no weapons.
    const json* hitVectors = nullptr;
    const json* weapons = nullptr;
    if (!fields.Read("id", category.id) || !fields.Read("categoryName", category.categoryName) ||
        !fields.Read("reach", category.reach) || !fields.Read("twoHanded", category.twoHanded) ||
        !fields.Read("dualWield", category.dualWield) || !fields.Array("hitVectors", hitVectors) ||
        !fields.Array("weapons", weapons))
        return Failed(fields, error);
    if (hitVectors) {
        for (std::size_t i = 0; i < hitVectors->size(); ++i) {
            const json& entry = (*hitVectors)[i];
            const std::string at = where + " hit vector " + std::to_string(i);
            if (!entry.is_object()) {
                error = at + " is not an object";
                return false;
            }
            // A fresh vector for each entry, so an absent "x" or "y" gives zero and not the
            // previous entry's value.
            HitVector vector;
            engine::JsonFields vectorFields(entry, at);
            if (!vectorFields.Read("x", vector.x) || !vectorFields.Read("y", vector.y))
                return Failed(vectorFields, error);
            category.hitVectors.push_back(vector);
        }
    }
    if (weapons) {
        category.weapons.resize(weapons->size());
        for (std::size_t i = 0; i < weapons->size(); ++i)
            if (!ReadWeapon((*weapons)[i], where + " weapon " + std::to_string(i), category.weapons[i], error))
                return false;
    }
    return true;
}

// Holds the rules the rest of the game may count on once a catalogue has loaded. The tests for
// empty lists come before the calls to front(), which need at least one element. The first broken
// rule ends the check, so error names one problem at a time.
bool Check(const ConfigRoot& root, std::string& error) {
    const auto& known = KnownWeaponCategoryIds();
    if (root.weaponCategories.empty()) {
        error = "\"weaponCategories\" is missing or empty";
        return false;
    }
    for (const WeaponCategory& category : root.weaponCategories) {
        const std::string name = "category \"" + category.id + "\"";
        // The comparison is exact: "fist" is refused although the item ids made from "Fist" are
        // lower case.
        if (std::find(known.begin(), known.end(), category.id) == known.end()) {
            error = name + " is not one of Fist, Dagger, Axe, Spear, Sword1h, Sword2h";
            return false;
        }
        if (category.hitVectors.size() < 4) {
            error = name + " has " + std::to_string(category.hitVectors.size()) +
                    " hit vectors; every category needs at least 4 (one per combo step)";
            return false;
        }
        if (category.weapons.empty()) {
            error = name + " has no weapons";
            return false;
        }
    }
    if (Lower(root.weaponCategories.front().id) != "fist") {
        error = "the first category must be \"Fist\" (its first weapon, \"fist0\", is the bare fist)";
        return false;
    }
    if (root.hats.empty() || root.hats.front().id != "hat0") {
        error = "the first hat must be \"hat0\" (the empty hat)";
        return false;
    }
    for (std::size_t k = 0; k < root.hats.size(); ++k)
        if (root.hats[k].id.empty()) {
            error = "hat " + std::to_string(k) + " has no \"id\"";
            return false;
        }
    // Something other than the bare fist must be open at belt level 0. Only weapon 0 of category 0
    // is skipped, so "fist1" with unlockLevel 0 is enough. Levels below 0 count as open too, as
    // they do in Item::IsOwned.
    bool openWeapon = false;
    for (std::size_t i = 0; i < root.weaponCategories.size(); ++i)
        for (std::size_t j = 0; j < root.weaponCategories[i].weapons.size(); ++j)
            if ((i != 0 || j != 0) && root.weaponCategories[i].weapons[j].unlockLevel <= 0) openWeapon = true;
    bool openHat = false;
    for (std::size_t k = 1; k < root.hats.size(); ++k)
        if (root.hats[k].unlockLevel <= 0) openHat = true;
    // When both are lacking the message names the weapon; the hat is reported once a weapon is
    // open.
    if (!openWeapon || !openHat) {
        error = std::string("the random gift needs, besides \"fist0\" and \"hat0\", at least one ") +
                (openWeapon ? "hat" : "weapon") + " with unlockLevel 0";
        return false;
    }
    return true;
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& KnownWeaponCategoryIds() {
    static const std::vector<std::string> ids = {"Fist", "Dagger", "Axe", "Spear", "Sword1h", "Sword2h"};
    return ids;
}

std::optional<ConfigRoot> ParseConfigRoot(std::string_view text, std::string& error) {
    std::optional<json> parsed = engine::ParseJson(text, error);
    if (!parsed) return std::nullopt;
    const json& document = *parsed;
    if (!document.is_object()) {
        error = "the top level must be an object with \"weaponCategories\" and \"hats\"";
        return std::nullopt;
    }
    ConfigRoot root;
    engine::JsonFields fields(document, "the catalogue");
    const json* categories = nullptr;
    const json* hats = nullptr;
    if (!fields.Array("weaponCategories", categories) || !fields.Array("hats", hats)) {
        error = fields.Error();
        return std::nullopt;
    }
    // An absent list leaves the vector empty, and Check turns that into the error the caller sees.
    if (categories) {
        root.weaponCategories.resize(categories->size());
        for (std::size_t i = 0; i < categories->size(); ++i)
            if (!ReadCategory((*categories)[i], "category " + std::to_string(i), root.weaponCategories[i], error))
                return std::nullopt;
    }
    if (hats) {
        root.hats.resize(hats->size());
        for (std::size_t k = 0; k < hats->size(); ++k)
            if (!ReadHat((*hats)[k], "hat " + std::to_string(k), root.hats[k], error)) return std::nullopt;
    }
    if (!Check(root, error)) return std::nullopt;
    // Items are still bare at this point: no catalogue pointer, weapon id, index or picture.
    // ItemCatalogue::Load adds those.
    return root;
}

// Gives the lower right and upper left corners of the picture inside its border, measured from the
// pivot in world units. A 100 by 40 pixel picture with its pivot at (50, 20), a right border of 10
// and 100 pixels a unit starts at (0.4, -0.2) and ends at (-0.5, 0.2). A scale of zero or less
// falls back to 100, which avoids dividing by zero.
TrailEnds ComputeTrailEnds(engine::Vector2 size, engine::Vector2 pivot, const engine::SpriteBorder& border,
                           float pixelsPerUnit) {
    const float scale = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    TrailEnds ends;
    ends.start = engine::Vector2((size.x - border.right) - pivot.x, border.bottom - pivot.y) / scale;
    ends.end = engine::Vector2(border.left - pivot.x, (size.y - border.top) - pivot.y) / scale;
    return ends;
}

TrailEnds ComputeTrailEnds(const engine::Sprite& sprite) {
    // The sprite's size is in units and its pivot a fraction of that size, so both are turned into
    // pixels first to match the border. The same fallback is used here, so the scale cancels out.
    const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
    const engine::Vector2 sizePixels = sprite.size * ppu;
    const engine::Vector2 pivotPixels = engine::Vector2::Scale(sprite.pivot, sizePixels);
    return ComputeTrailEnds(sizePixels, pivotPixels, sprite.border, ppu);
}

// ---------------------------------------------------------------------------------------------

void Weapon::Instantiate(WeaponCategory& owner, int weaponIndex) {
    // Needs catalogue and owner.index set beforehand: the first gives access to the store and
    // pictures, the second tells the bare fist from other weapons.
    category = &owner;
    index = weaponIndex;
    id = WeaponId(owner.id, weaponIndex);
    const bool bareFist = owner.index == 0 && weaponIndex == 0;
    // The bare fist is owned without asking the store, so a new player has a weapon to wear.
    isOwned = bareFist || (catalogue && catalogue->StoredOwned(id));
    // itemCount counts owned items, not all items. With nothing saved, a load ends at 2: "fist0"
    // and "hat0".
    if (isOwned && catalogue) ++catalogue->itemCount;
    sprite = catalogue ? catalogue->Picture(ItemCatalogue::WeaponPicturePrefix + id) : nullptr;
    // Without a picture the trail ends keep the values they had.
    if (sprite) {
        const TrailEnds ends = ComputeTrailEnds(*sprite);
        startPos = ends.start;
        endPos = ends.end;
    }
}

void Hat::Instantiate(int hatIndex) {
    // Hat 0, the empty hat, is owned from the start, as the bare fist is.
    isOwned = hatIndex == 0 || (catalogue && catalogue->StoredOwned(id));
    if (isOwned && catalogue) ++catalogue->itemCount;
    index = hatIndex;
    sprite = catalogue ? catalogue->Picture(ItemCatalogue::HatPicturePrefix + id) : nullptr;
}

void Item::Own() {
    // Call it only for an item not owned yet: itemCount goes up on each call without a look at
    // isOwned. Without a catalogue the item is owned in memory only and nothing is saved.
    isOwned = true;
    if (!catalogue) return;
    ++catalogue->itemCount;
    catalogue->StoreOwned(id);
}

bool Item::IsOwned(bool allItemsBought, int beltLevel) const {
    // allItemsBought stands in for owning the item but does not lift the belt requirement. An item
    // with unlockLevel 3 is still false at belt level 2, bought or not, and true from level 3.
    if (!allItemsBought && !isOwned) return false;
    if (unlockLevel <= 0) return true;
    return beltLevel >= unlockLevel;
}

bool Item::IsOwned() const {
    // An item outside a catalogue has no belt level to go by, so it counts only when isOwned is
    // set and it is open from level 0.
    return catalogue ? IsOwned(catalogue->allItemsBought, catalogue->BeltLevel()) : IsOwned(false, 0);
}

// ---------------------------------------------------------------------------------------------

std::string ItemCatalogue::OwnershipKey(std::string_view itemId) { return "is" + std::string(itemId) + "Owned"; }

bool ItemCatalogue::StoredOwned(const std::string& itemId) const {
    // Only a stored 1 means owned; an absent key, any other number or no store at all means not
    // owned.
    return services.store && services.store->GetInt(OwnershipKey(itemId), 0) == 1;
}

void ItemCatalogue::StoreOwned(const std::string& itemId) const {
    if (services.store) services.store->SetInt(OwnershipKey(itemId), 1);
}

std::shared_ptr<const engine::Sprite> ItemCatalogue::Picture(const std::string& path) const {
    return services.loadPicture ? services.loadPicture(path) : nullptr;
}

bool ItemCatalogue::Load(std::string_view json, Services newServices, std::string& error) {
    error.clear();
    std::optional<ConfigRoot> parsed = ParseConfigRoot(json, error);
    if (!parsed) {
        // An earlier catalogue is dropped as well, so pointers to its items are no longer valid
        // after a failed parse.
        weaponsById.Clear();
        hatsById.Clear();
        root = ConfigRoot();
        itemCount = 0;
        services = std::move(newServices);
        return false;
    }
    return Load(std::move(*parsed), std::move(newServices), error);
}

bool ItemCatalogue::Load(ConfigRoot parsed, Services newServices, std::string& error) {
    error.clear();
    weaponsById.Clear();
    hatsById.Clear();
    itemCount = 0;
    // Services must be in place before the loops below, since Instantiate reads ownership and
    // pictures through them. The parsed root is moved in before any address is taken, so the
    // pointers stored later refer to the final elements.
    services = std::move(newServices);
    root = std::move(parsed);

    // The translated name overwrites EnglishName; without a localize function the name from the
    // JSON stays.
    const auto localize = [this](const std::string& key, std::string& name) {
        if (services.localize) name = services.localize(key);
    };
    for (std::size_t i = 0; i < root.weaponCategories.size(); ++i) {
        WeaponCategory& category = root.weaponCategories[i];
        for (std::size_t j = 0; j < category.weapons.size(); ++j)
            localize(WeaponNameKey(category.id, static_cast<int>(j)), category.weapons[j].EnglishName);
    }
    for (std::size_t k = 0; k < root.hats.size(); ++k) localize(HatNameKey(static_cast<int>(k)), root.hats[k].EnglishName);

    int categoryCounter = 0;
    int runningTotal = 0;
    for (WeaponCategory& category : root.weaponCategories) {
        // Set before the weapons are instantiated, because Weapon::Instantiate compares it with 0
        // to find the bare fist.
        category.index = categoryCounter++;
        const int count = static_cast<int>(category.weapons.size());
        for (int j = 0; j < count; ++j) {
            Weapon& weapon = category.weapons[static_cast<std::size_t>(j)];
            weapon.catalogue = this;
            weapon.Instantiate(category, j);
            // A position across all categories: after a first category of 3 weapons, the second
            // weapon of the next one gets 3 + 1 = 4.
            weapon.totalIndex = runningTotal + j;
            if (!weaponsById.Add(weapon.id, &weapon)) {
                error = "duplicate weapon id \"" + weapon.id + "\" (category \"" + category.id + "\" appears twice)";
                break;
            }
        }
        // The break above leaves only the inner loop; this one stops the remaining categories from
        // hiding the error.
        if (!error.empty()) break;
        category.weaponCount = count;
        runningTotal += count;
    }
    if (error.empty()) {
        for (std::size_t k = 0; k < root.hats.size(); ++k) {
            Hat& hat = root.hats[k];
            hat.catalogue = this;
            hat.Instantiate(static_cast<int>(k));
            if (!hatsById.Add(hat.id, &hat)) {
                error = "duplicate hat id \"" + hat.id + "\"";
                break;
            }
        }
    }
    if (!error.empty()) {
        // By now some items are linked and counted, so everything is emptied and no half-built
        // catalogue can be used. The new services stay.
        weaponsById.Clear();
        hatsById.Clear();
        root = ConfigRoot();
        itemCount = 0;
        return false;
    }
    return true;
}

std::vector<std::string> ItemCatalogue::PicturePaths(std::string_view json) {
    std::string error;
    const std::optional<ConfigRoot> parsed = ParseConfigRoot(json, error);
    // Text that does not parse or breaks a rule gives an empty list, and the reason is dropped.
    return parsed ? PicturePaths(*parsed) : std::vector<std::string>{};
}

std::vector<std::string> ItemCatalogue::PicturePaths(const ConfigRoot& parsed) {
    // Prefix and id are joined just as in the two Instantiate methods, so the list matches the
    // paths a load asks for; change them together. "fist0" and "hat0" are included.
    std::vector<std::string> paths;
    for (const WeaponCategory& category : parsed.weaponCategories)
        for (std::size_t j = 0; j < category.weapons.size(); ++j)
            paths.push_back(WeaponPicturePrefix + WeaponId(category.id, static_cast<int>(j)));
    for (const Hat& hat : parsed.hats) paths.push_back(HatPicturePrefix + hat.id);
    return paths;
}

bool ItemCatalogue::LoadResource(Services newServices, std::string& error) {
    const std::optional<std::string> text = engine::Resources::LoadText(ResourcePath);
    if (!text) {
        // Returns before anything is cleared, so a missing resource leaves the current catalogue
        // and services as they were, unlike text that fails to parse.
        error = std::string("the resource \"") + ResourcePath + "\" is missing";
        return false;
    }
    return Load(*text, std::move(newServices), error);
}

} // namespace Korvan
