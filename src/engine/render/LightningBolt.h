#pragma once
// A lightning bolt between two scene objects: a jagged main channel made by repeated midpoint
// displacement, with forked branches, drawn as additive glowing strips, plus a short flash laid
// over the screen. Trigger starts a new bolt from the ends' world positions at that moment; it
// then fades out over `duration` seconds of scaled time with a flicker. The shape is worked out
// when the bolt is first drawn, so a run with no window pays nothing for it. A bolt whose ends
// coincide draws nothing, flash included.
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Drawable.h"

namespace engine {

class SceneObject;

class LightningBolt : public Drawable {
public:
    // The ends (borrowed; may be left empty, which draws nothing).
    SceneObject* source = nullptr;
    SceneObject* destination = nullptr;

    int generations = 6;        // halvings of the main channel: 2^generations segments
    float chaosFactor = 0.22f;  // sideways offset of a midpoint, as a fraction of its segment
    float branchChance = 0.3f;  // chance that a midpoint of the first generations forks
    float duration = 0.4f;      // seconds from the strike until it has faded
    float width = 0.09f;        // of the core, in world units; the glow is `glowWidth` times that
    float glowWidth = 5.0f;
    Color coreColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color glowColor{0.55f, 0.65f, 1.0f, 0.35f};
    Color flashColor{0.75f, 0.8f, 1.0f, 0.55f}; // alpha: the flash at the strike
    int sortingOrder = 50;
    std::uint32_t randomSeed = 17;

    // A new bolt from the ends' current positions.
    void Trigger();
    int TriggerCount() const { return triggers; }
    // 1 at the strike, falling to 0 at `duration`; 0 when there is no bolt.
    float Intensity() const;
    bool IsVisible() const { return Intensity() > 0.0f && length > 1e-4f; }

    // The segments of the current bolt (built on demand): pairs of points with a width factor.
    struct Segment {
        Vector3 a, b;
        float widthScale = 1.0f;
    };
    const std::vector<Segment>& Segments();

    void Submit(DrawList& list, const Camera& camera) override;

protected:
    void Awake() override;

private:
    void Build();
    void Subdivide(Vector3 a, Vector3 b, int generation, float widthScale);

    RandomStream random{17};
    std::vector<Segment> segments;
    Vector3 from{}, to{};
    float length = 0.0f;
    double struckAt = -1.0;
    std::uint32_t boltSeed = 0;
    bool built = true;
    int triggers = 0;
};

} // namespace engine
