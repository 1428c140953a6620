#pragma once
// Every text key the game looks up by a fixed name, with the number of arguments it is
// formatted with ("{0}", "{1}"). Keys made from catalogue data (item names, weapon kinds) are
// not listed here; they follow the catalogue.
#include <string>
#include <vector>

namespace Korvan {

struct TextKey {
    std::string key;
    int arguments = 0; // the text must hold "{0}" up to "{arguments - 1}"
};

const std::vector<TextKey>& GameTextKeys();

// The item name keys of the catalogue: "itemWeapon" + category id + index + "Name", "itemHat" +
// index + "Name".
std::string WeaponNameKey(const std::string& categoryId, int index);
std::string HatNameKey(int index);
// The display name key of a weapon kind: "weaponType_" + categoryName.
std::string WeaponTypeKey(const std::string& categoryName);

} // namespace Korvan
