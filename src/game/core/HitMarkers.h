#pragma once
// The small marker each enemy carries in an endless run: a circle that turns light when the
// enemy is within the fighter's reach. It lives on the user interface and follows its enemy.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class CanvasGroup;
class Image;
} // namespace engine

namespace Korvan {

class RelativeText;

class HitMarkers : public engine::Component {
public:
    static constexpr engine::Color InRangeColor{0.8745f, 0.8745f, 0.8745f, 1.0f};
    static constexpr engine::Color OutOfRangeColor{0.0f, 0.0f, 0.0f, 1.0f};

    engine::CanvasGroup* cGroup = nullptr;
    engine::Image* circle = nullptr;
    RelativeText* relativeText = nullptr;

    void Initialize();
    void InRange();
    void OutOfRange();

    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    engine::Color CircleColor() const { return circleColor; }

private:
    void SetCircleColor(engine::Color color);

    float alpha = 0.0f;
    engine::Color circleColor = OutOfRangeColor;
};

} // namespace Korvan
