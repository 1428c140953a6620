#pragma once
// The catalogue of weapons and hats, read from the "ItemConfig" resource: categories with their
// reach, hold style and hit vectors, their weapons, and the hats. Every item carries its id, its
// localized name, its picture and whether it was won.
//
// Records live inside the catalogue that loaded them and keep their addresses until it is loaded
// again or destroyed; pointers to them (category, dictionary entries) are borrowed on that basis.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {
class KeyValueStore;
struct Sprite;
struct SpriteBorder;
} // namespace engine

namespace Korvan {

class ItemCatalogue;
struct WeaponCategory;

struct HitVector {
    int x = 0;
    int y = 0;
};

// What weapons and hats share: a name, an id, a picture, and being won. Records belong to the
// catalogue that loaded them, which also stores their won flag.
class Item {
public:
    // From the file.
    std::string EnglishName; // the localized name once loaded
    std::string id;          // weapons: lower-case category id + index ("dagger2"); hats: from the file
    int unlockLevel = 0;     // belt level from which a won item counts as owned; <= 0: always

    // Set at load.
    int index = 0; // weapons: within their category; hats: in the list
    std::shared_ptr<const engine::Sprite> sprite;
    bool isOwned = false; // the stored flag (or a default item)

    // Marks the item won: stored flag set to 1, one more owned item.
    void Own();
    // Won (or every item bought) and the belt level has reached the unlock level.
    bool IsOwned() const;
    bool IsOwned(bool allItemsBought, int beltLevel) const;
    const std::string& GetName() const { return EnglishName; }

protected:
    friend class ItemCatalogue;
    ItemCatalogue* catalogue = nullptr;
};

class Weapon : public Item {
public:
    float price = 0.0f; // from the file; carried, never used

    // Set at load.
    WeaponCategory* category = nullptr;
    int totalIndex = 0; // over all categories, in catalogue order
    engine::Vector2 startPos; // trail ends, world units from the picture's pivot
    engine::Vector2 endPos;

    // Sets category, index, id, ownership, picture and trail ends.
    void Instantiate(WeaponCategory& owner, int weaponIndex);
};

class Hat : public Item {
public:
    // Sets index, ownership and picture (the id comes from the file).
    void Instantiate(int hatIndex);
};

struct WeaponCategory {
    std::string id;           // "Fist", "Dagger", "Axe", "Spear", "Sword1h", "Sword2h"
    std::string categoryName; // display name key: "weaponType_" + categoryName
    float reach = 0.0f;       // extra strike distance, world units
    bool twoHanded = false;
    bool dualWield = false;   // read only when not twoHanded
    std::vector<HitVector> hitVectors; // by combo step, at least four
    std::vector<Weapon> weapons;

    int index = 0;
    int weaponCount = 0;

    bool OneHanded() const { return !twoHanded && !dualWield; }
    bool DualWielding() const { return !twoHanded && dualWield; }
};

struct ConfigRoot {
    std::vector<WeaponCategory> weaponCategories;
    std::vector<Hat> hats;
};

// The category ids the fighter's animations exist for.
const std::vector<std::string>& KnownWeaponCategoryIds();

// Parses the catalogue text and checks what the game relies on: the six known category ids,
// four hit vectors or more per category, "fist0" first and "hat0" first, hat ids present, and
// besides those two at least one weapon and one hat open from the start (the random gift draws
// from them). Nothing, with error naming the problem, on failure. Duplicate ids are found by
// ItemCatalogue::Load.
std::optional<ConfigRoot> ParseConfigRoot(std::string_view json, std::string& error);

// Trail ends of a picture, in world units from its pivot: start at the right and bottom insets,
// end at the left and top insets. Sizes, pivot and insets in pixels.
struct TrailEnds {
    engine::Vector2 start;
    engine::Vector2 end;
};
TrailEnds ComputeTrailEnds(engine::Vector2 sizePixels, engine::Vector2 pivotPixels, const engine::SpriteBorder& border,
                           float pixelsPerUnit);
TrailEnds ComputeTrailEnds(const engine::Sprite& sprite);

// Ids in the order they were added, with lookup by id.
template <class T>
class ItemIndex {
public:
    // False when the id is taken.
    bool Add(const std::string& id, T* item) {
        if (!byId.emplace(id, item).second) return false;
        ordered.push_back(item);
        return true;
    }
    T* Find(std::string_view id) const {
        const auto it = byId.find(std::string(id));
        return it == byId.end() ? nullptr : it->second;
    }
    bool Contains(std::string_view id) const { return Find(id) != nullptr; }
    const std::vector<T*>& InOrder() const { return ordered; }
    std::size_t Count() const { return ordered.size(); }
    void Clear() {
        byId.clear();
        ordered.clear();
    }

private:
    std::unordered_map<std::string, T*> byId;
    std::vector<T*> ordered;
};

class ItemCatalogue {
public:
    static constexpr const char* ResourcePath = "ItemConfig";
    static constexpr const char* WeaponPicturePrefix = "Items/Weapons/";
    static constexpr const char* HatPicturePrefix = "Items/Hats/";

    // What loading needs from the outside. Each may be left empty: no store means nothing was
    // ever won, no picture loader means no pictures, no localizer keeps the file's names, and no
    // belt level means level 0.
    struct Services {
        engine::KeyValueStore* store = nullptr;
        std::function<std::shared_ptr<const engine::Sprite>(const std::string& path)> loadPicture;
        std::function<std::string(const std::string& key)> localize;
        std::function<int()> beltLevel;
    };

    ItemCatalogue() = default;
    ItemCatalogue(const ItemCatalogue&) = delete;
    ItemCatalogue& operator=(const ItemCatalogue&) = delete;

    // Reads the catalogue text into fresh dictionaries: names, ids, totalIndex, ownership,
    // pictures and trail ends. False, with error naming the problem (bad JSON, a broken record,
    // a duplicate id), leaves the catalogue empty.
    bool Load(std::string_view json, Services services, std::string& error);
    // The same from text already parsed.
    bool Load(ConfigRoot parsed, Services services, std::string& error);
    // The same from the "ItemConfig" resource.
    bool LoadResource(Services services, std::string& error);
    // The picture paths Load asks its picture loader for, in that order; none when the text
    // does not parse.
    static std::vector<std::string> PicturePaths(std::string_view json);
    static std::vector<std::string> PicturePaths(const ConfigRoot& parsed);

    ConfigRoot root;
    ItemIndex<Weapon> weaponsById;
    ItemIndex<Hat> hatsById;
    int itemCount = 0;          // owned items (won, or the two defaults)
    bool allItemsBought = false; // every item counts as won

    Weapon* FindWeapon(std::string_view id) const { return weaponsById.Find(id); }
    Hat* FindHat(std::string_view id) const { return hatsById.Find(id); }
    int BeltLevel() const { return services.beltLevel ? services.beltLevel() : 0; }
    // The store's ownership key of an item: "is" + id + "Owned".
    static std::string OwnershipKey(std::string_view itemId);

private:
    friend class Item;
    friend class Weapon;
    friend class Hat;
    bool StoredOwned(const std::string& itemId) const;
    void StoreOwned(const std::string& itemId) const;
    std::shared_ptr<const engine::Sprite> Picture(const std::string& path) const;

    Services services;
};

} // namespace Korvan
