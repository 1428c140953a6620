#pragma once
// A fighter figure drawn on the user interface (the tutorial's demonstration): its own skeleton
// and animation state, advanced on unscaled time so it moves while the game is frozen, placed
// by its object's rect and faded by the canvas groups above it. A graphic like an image: it draws
// in its place in the interface (under later canvases and dialogs), but never catches touches.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

class Skeleton;
class AnimationState;
class AnimationLibrary;
class UiFigure : public Graphic {
public:
    std::string animationPath; // the library, set before the component awakes
    // Canvas units per skeleton unit.
    float unitsPerMeter = 60.0f;
    // Played when the figure is made, if set.
    std::string startAnimation;
    bool startLoop = true;

    UiFigure();
    ~UiFigure() override;

    bool IsValid() const { return skeleton != nullptr; }
    // Replaces the clip at once; an unknown clip is logged and nothing changes.
    void SetAnimation(std::string_view name, bool loop);
    std::string_view CurrentAnimation() const;

    void Populate(UiMesh& mesh, const UiNode& node) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

} // namespace engine
