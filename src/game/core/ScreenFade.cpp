/*
 * Runs the overlay's fades and hides the scenery's jump back to its start. Shine only works out a
 * step, a target and an end time; Update applies them frame by frame and then holds the overlay at
 * the target. The colour itself lives in the render system, so without an engine it reads as
 * clear.
 */
#include "game/core/ScreenFade.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "game/scenery/ObjectRepeater.h"

namespace Korvan {

engine::Color ScreenFade::OverlayColor() const {
    return GetScene().GetEngine() ? GetScene().GetEngine()->Render().OverlayColor() : engine::Color::Clear();
}

void ScreenFade::SetOverlayColor(engine::Color color) {
    if (GetScene().GetEngine()) GetScene().GetEngine()->Render().SetOverlayColor(color);
}

void ScreenFade::Shine(engine::Color targetColor, double duration) {
    const engine::Color target(0.0f, 0.0f, 0.0f, targetColor.a);
    const engine::Color current = OverlayColor();
    // A zero duration would divide by zero; the tiny value avoids that, and as the end time is
    // already reached, Update sets the target directly.
    const float d = duration > 0.0 ? static_cast<float>(duration) : 1e-6f;
    shineStep = {(target.r - current.r) / d, (target.g - current.g) / d, (target.b - current.b) / d,
                 (target.a - current.a) / d};
    shineTarget = target;
    shineEndTime = engine::Time::CurrentTimeExact() + duration;
}

void ScreenFade::ShineBack() {
    if (mover) mover->SetPosition({0.0f, 3.0f, -10.0f});
    for (ObjectRepeater* repeater : treeRepeaters)
        if (repeater) repeater->ResetPosition();
    Shine(engine::Color(1, 1, 1, 0), 0.5);
}

void ScreenFade::RecentreIfMoved() {
    if (mover && mover->LocalPosition().x > 0.0f) {
        // Shine keeps only the alpha, so this fades to opaque black; the scenery moves once that
        // is done.
        Shine(engine::Color::White(), 0.2);
        Invoke(&ScreenFade::ShineBack, 0.2f);
    }
}

void ScreenFade::Update() {
    if (mover && mover->LocalPosition().x > RecentreDistance) ShineBack();

    const double now = engine::Time::CurrentTimeExact();
    engine::Color overlay = OverlayColor();
    if (now < shineEndTime) {
        const float dt = engine::Time::DeltaTime();
        overlay = overlay + shineStep * dt;
        SetOverlayColor(overlay);
    } else {
        const float dr = overlay.r - shineTarget.r, dg = overlay.g - shineTarget.g;
        const float db = overlay.b - shineTarget.b, da = overlay.a - shineTarget.a;
        // Corrects what the steps left over or overshot, and skips the write once the colour
        // matches.
        if (dr * dr + dg * dg + db * db + da * da >= 1e-10f) SetOverlayColor(shineTarget);
    }
}

} // namespace Korvan
