/*
 * Turns each frame's touches into a sideways dash of the figure, then eases it back towards the
 * centre. The remaining offset also drives the body's colour, from near white at rest to red at
 * full reach.
 */
#include "game/scene/PlaceholderFighter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace Korvan {

void PlaceholderFighter::Update() {
    for (const auto& touch : engine::Input::Touches()) {
        const float side = touch.position.x < engine::Screen::Width() * 0.5f ? -1.0f : 1.0f;
        offset = side * dashDistance;
        ++strikes;
    }
    // At the default values a full dash of 1.2 at 4 units a second takes 0.3 seconds to undo.
    offset = engine::Mathf::MoveTowards(offset, 0.0f, returnSpeed * engine::Time::DeltaTime());
    Object().SetLocalPosition({offset, 0.9f, 0.0f});
    if (body) {
        const float heat = std::fabs(offset) / dashDistance;
        body->color = engine::Color::Lerp(engine::Color::FromBytes(235, 235, 240), engine::Color::FromBytes(255, 90, 70), heat);
    }
}

} // namespace Korvan
