#pragma once
// The full-screen overlay over the world and the scenery's recentring behind it. Shine fades the
// overlay linearly to black at the target's alpha; when the scenery has rolled RecentreDistance
// away, ShineBack puts it back at the origin and fades the overlay out again. Wired by the scene
// builder; the scene manager forwards Shine, ShineBack and OverlayColor to it.
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace Korvan {

class ObjectRepeater;

class ScreenFade : public engine::Component {
public:
    // World x beyond which the scenery root is brought back to the origin.
    static constexpr float RecentreDistance = 850.0f;

    // The fade under way: colour change a second, the colour it ends on, and when it ends
    // (seconds of CurrentTimeExact). Set by Shine only.
    engine::Color shineStep = engine::Color::Clear();
    engine::Color shineTarget = engine::Color::Clear();
    double shineEndTime = 0.0;

    // Scene references (set by the scene builder).
    engine::SceneObject* mover = nullptr; // the scenery root that rolls past the fighter
    std::array<ObjectRepeater*, 4> treeRepeaters{};

    // Fades the overlay to black at targetColor's alpha over duration seconds.
    void Shine(engine::Color targetColor, double duration);
    // Brings the scenery back to the origin and fades the overlay out.
    void ShineBack();
    // A white flash and a recentring behind it, when the scenery has moved on at all.
    void RecentreIfMoved();

    engine::Color OverlayColor() const;

protected:
    void Update() override;

private:
    void SetOverlayColor(engine::Color color);
};

} // namespace Korvan
