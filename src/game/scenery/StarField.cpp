/*
 * Builds the stars as child objects and keeps each one's full alpha beside its renderer, so
 * visibility can be applied again and again without losing the original brightness. MakeStars
 * fills the two parallel lists and SetVisibility reads them by index; before the first MakeStars
 * it has nothing to change.
 */
#include "game/scenery/StarField.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Korvan {

void StarField::MakeStars() {
    for (engine::SpriteRenderer* star : starRenderers)
        if (star && !star->Object().IsDestroyed()) GetScene().Destroy(star->Object());
    starRenderers.clear();
    starAlphas.clear();
    // Tested after the old stars are gone, so a missing prefab leaves an empty field.
    if (!starPrefab) return;
    for (int i = 0; i < starCount; ++i) {
        engine::SceneObject& star = GetScene().Instantiate(*starPrefab, &Object());
        const float x = engine::Random::Range(-starWidth, starWidth);
        const float y = engine::Random::Range(-starHeight, starHeight);
        star.SetLocalPosition({x, y, star.LocalPosition().z});
        const float scale = engine::Random::Range(0.3f, 0.95f);
        star.SetLocalScale({scale, scale, scale});
        // Below the middle the alpha shrinks with depth: at y = -0.55 * starHeight it is halved,
        // and at the very bottom about 9% remains.
        float alpha = engine::Random::Range(0.4f, 1.0f);
        // Stars fade towards the horizon.
        if (y < 0.0f && starHeight > 0.0f) alpha *= (y / 1.1f + starHeight) / starHeight;
        engine::SpriteRenderer* renderer = star.GetComponent<engine::SpriteRenderer>();
        if (renderer) renderer->color = engine::Color(1, 1, 1, alpha);
        starAlphas.push_back(alpha);
        // Pushed even when null, to keep both lists at the same index.
        starRenderers.push_back(renderer);
    }
}

void StarField::SetVisibility(float visibility) {
    const std::size_t n = std::min(starRenderers.size(), starAlphas.size());
    for (std::size_t i = 0; i < n; ++i)
        if (engine::SpriteRenderer* star = starRenderers[i]) star->color.a = starAlphas[i] * visibility;
}

} // namespace Korvan
