#pragma once
// The ribbon a weapon leaves behind in a strike: each frame the two trail points (in the
// object's local space, world units) are sampled in the world, and the ribbon between the recent
// samples fades out over `lifetime` seconds of game time.
//
// StartTrail shows the object and begins emitting; StopSmoothly stops emitting and lets what is
// there fade, then hides the object (0 seconds: at once). Init forgets every sample.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Drawable.h"

namespace Korvan {

class WeaponTrail : public engine::Drawable {
public:
    engine::Vector2 startPoint;
    engine::Vector2 endPoint;
    engine::Color color = engine::Color::Red();
    float lifetime = 0.18f;   // seconds a sample takes to fade out
    int maxSamples = 24;
    int sortingOrder = 6;

    void Init();
    void StartTrail();
    void StopSmoothly(float fadeSeconds);
    bool Emitting() const { return emitting; }
    int SampleCount() const { return static_cast<int>(samples.size()); }
    // The whole trail's opacity: 1 while emitting, falling to 0 over a smooth stop.
    float Opacity() const { return opacity; }

    void Submit(engine::DrawList& list, const engine::Camera& camera) override;

protected:
    void LateUpdate() override;

private:
    struct Sample {
        engine::Vector3 start;
        engine::Vector3 end;
        float age;
    };
    std::vector<Sample> samples;
    bool emitting = false;
    float opacity = 1.0f;
    float fadeRate = 0.0f; // opacity per second while stopping
};

} // namespace Korvan
