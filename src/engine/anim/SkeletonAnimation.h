#pragma once
// A figure in the scene: its own Skeleton and AnimationState made from a shared AnimationLibrary,
// drawn at its object's transform (depth = the object's world z, then sortingOrder).
//
// While enabled it is registered with the AnimationSystem, which in step 6 of every frame advances
// the state by the frame's scaled time (game time scale 0 freezes it, and so does TimeScale 0),
// delivers its notifications and events, and poses the skeleton.
//
// Set animationPath before the scene awakes the component (or call Initialize) to choose the
// library; with none set the figure stays empty until Initialize.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Drawable.h"

namespace engine {

class SkeletonRagdoll;

class SkeletonAnimation : public Drawable {
public:
    using EventHandler = std::function<void(TrackEntry& entry, const EventKey& event)>;

    std::string animationPath; // a library path such as "Animations/Hero"
    // Multiplies every slot's colour (the figure's base colour, set in the scene).
    Color color = Color::White();
    int sortingOrder = 0;

    SkeletonAnimation();
    ~SkeletonAnimation() override;

    // Makes the skeleton and state (also done at Awake from animationPath). False (logged) when
    // the library cannot be had; the component then draws and animates nothing.
    bool Initialize(std::shared_ptr<const AnimationLibrary> library);
    bool Initialize(std::string_view path);
    bool IsValid() const { return skeleton != nullptr; }

    Skeleton& GetSkeleton() { return *skeleton; }
    const Skeleton& GetSkeleton() const { return *skeleton; }
    AnimationState& State() { return *state; }
    const AnimationState& State() const { return *state; }

    // Shortcuts to the state; nullptr when invalid or the clip is unknown.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    std::string_view CurrentAnimation(int track = 0) const;

    float TimeScale() const;
    void SetTimeScale(float scale);

    // Mirroring: true faces left (-x).
    void SetFlipX(bool flip);
    bool FlipX() const;

    // A colour that replaces `color` until cleared.
    void SetTint(Color tint);
    void ClearTint();
    bool Tinted() const { return tinted; }
    Color EffectiveColor() const { return tinted ? tintColor : color; }

    // Event notifications only, until the returned connection ends (an empty one before the
    // figure is initialized); subscribing works whether or not the component is enabled.
    //   events = figure->SubscribeEvents([this](TrackEntry&, const EventKey& e) { if (e.id == hit) Hit(); });
    [[nodiscard]] Connection SubscribeEvents(EventHandler handler);

    // Scene world position and rotation (degrees about z) of a bone; the object's position when
    // the bone does not exist.
    Vector3 BoneWorldPosition(std::string_view bone) const;
    float BoneWorldRotation(std::string_view bone) const;

    // Frame step 6, called by the AnimationSystem.
    void Advance(float deltaTime);
    void Pose();

    void Submit(DrawList& list, const Camera& camera) override;

    // The ragdoll attached to this figure (set by SkeletonRagdoll), borrowed.
    void AttachRagdoll(SkeletonRagdoll* attached) { ragdoll = attached; }
    SkeletonRagdoll* Ragdoll() const { return ragdoll; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
    SkeletonRagdoll* ragdoll = nullptr;
    Color tintColor = Color::White();
    bool tinted = false;
    bool registered = false;
};

} // namespace engine
