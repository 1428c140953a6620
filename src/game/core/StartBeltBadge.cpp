/*
 * Uses the story level directly as the colour index, with level 0 and the default colours as
 * fallbacks when a manager is missing.
 */
#include "game/core/StartBeltBadge.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/UiText.h"
#include "game/items/Belts.h"
#include "game/items/ItemManager.h"
#include "game/story/StoryManager.h"

namespace Korvan {

void StartBeltBadge::Refresh(bool examReady) {
    if (!examReady) {
        engine::ShowImage(beltImage, false);
        engine::ShowImage(beltRadial, false);
        return;
    }
    engine::ShowImage(beltImage, true);
    engine::ShowImage(beltRadial, true);
    const int level = StoryManager::instance ? StoryManager::instance->level : 0;
    const int colorIndex = std::min(level, LastColorIndex);
    const auto& colors = ItemManager::instance ? ItemManager::instance->beltColors : Belts::DefaultColors();
    engine::SetImageColor(beltImage, colors[static_cast<std::size_t>(colorIndex)]);
    // Level 2 gives index 2, so the stripe shows; level 20 is capped to index 15, which is odd,
    // and stays plain.
    engine::ShowImage(beltAltImage, level != 0 && colorIndex % 2 == 0);
}

} // namespace Korvan
