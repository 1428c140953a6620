#pragma once
// Ragdoll of a figure: Apply turns the bones listed in the skeleton's "ragdoll" table into Box2D
// bodies at the current pose, each hinged to the nearest listed ancestor, and from then on the
// bodies drive those bones (the other bones keep their animated pose relative to their parents).
// The animation state keeps running underneath, so events still fire, and Mix blends between the
// two. Bodies of one ragdoll never collide with each other.
//
// A ragdoll flying clear of everything it could land on keeps its bodies' masses but not their
// shapes: a fast figure's shapes would leave their broadphase bounds every few steps and meet
// each other there, for nothing. They come back before anything is in reach.
//
// While applied, BoneObject gives a listed bone a child object under "<figure>/Ragdoll/<bone name>"
// that follows its body, for effects that should ride the falling figure. They are destroyed on
// Remove together with anything placed under them, so move such things out first.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class SkeletonAnimation;
class SceneObject;

class SkeletonRagdoll : public Component {
public:
    // The figure; when left empty, the SkeletonAnimation of the same object at Awake. Borrowed.
    SkeletonAnimation* skeletonAnimation = nullptr;
    ShapeDef material{.density = 1.0f, .friction = 0.6f, .restitution = 0.05f};
    float gravityScale = 1.0f;
    float angularDamping = 0.3f;

    // Switches the figure to its ragdoll. False (logged) when it already is one or the figure
    // has no ragdoll table.
    bool Apply();
    bool IsActive() const { return !bodies.empty(); }
    // The body of the first listed bone (the hip), or nullptr when not applied.
    PhysicsBody* RootBody() const;
    // Throws the figure: the root gets this velocity (world units per second) and every other body
    // its "throw" share of it from the ragdoll table, so the whole figure flies and its limbs trail
    // or lead (pushed alone, the light hip would only drag the body along).
    void SetRootVelocity(Vector2 velocity);
    // 0 shows the animation, 1 the ragdoll; values between blend the bone transforms.
    void SetMix(float value);
    float Mix() const { return mix; }
    // Removes the bodies; the figure shows its animation again. False when no ragdoll was applied
    // (nothing changes), so the caller can log and carry on.
    [[nodiscard]] bool Remove();
    // The object that follows a listed bone's body while applied (made on the first call), else
    // nullptr.
    SceneObject* BoneObject(std::string_view boneName);

    // Sets the listed bones from their bodies (called after posing and after each physics step).
    void ApplyPose();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Part {
        int bone = 0;
        std::unique_ptr<PhysicsBody> body;
        float mirror = 1.0f; // -1 when the bone's frame was mirrored at Apply
        float scaleX = 1.0f, scaleY = 1.0f;
        float throwFactor = 1.0f;
        float reach = 0.0f; // farthest point of the shape from the body's origin
        SceneObject* object = nullptr; // once asked for
    };
    void BeforePhysics();
    void AfterPhysics();
    static void PlacePartObject(const Part& part, float z);

    std::vector<Part> bodies;
    std::vector<std::unique_ptr<PhysicsJoint>> joints;
    SceneObject* container = nullptr;
    float mix = 1.0f;
    ShapeDef shape; // the material with this ragdoll's own group
    bool shapesOn = false;
    Connection preStep, postStep;
};

} // namespace engine
