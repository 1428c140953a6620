#pragma once
// Scene components over the physics world.
//
// Rigidbody2D gives its object a body. While simulated (and dynamic) the body moves the object
// after every physics step (x, y and the rotation about z; z is left alone); while not simulated
// the body is out of the world, and switching it on starts it from where the object is then. Collider2D adds a shape: to the Rigidbody2D of its object when there is one, else to
// a static body of its own that follows the object. A disabled collider takes no part.
#include <memory>

#include "engine/core/Connection.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Rigidbody2D : public Component {
public:
    PhysicsBody::Type bodyType = PhysicsBody::Type::Dynamic;
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;

    bool Simulated() const { return simulated; }
    void SetSimulated(bool on);
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    PhysicsBody* Body() const { return body.get(); }
    // Rebuilds the body's shapes from the enabled colliders of the object.
    void RebuildShapes();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PushPose();
    void PullPose();

    std::unique_ptr<PhysicsBody> body;
    bool simulated = true;
    Connection preStep, postStep;
};

class Collider2D : public Component {
public:
    enum class Shape { Box, Circle };
    Shape shape = Shape::Box;
    Vector2 size{1, 1};   // box, world units at scale 1
    float radius = 0.5f;  // circle
    Vector2 offset;
    ShapeDef material;

    // Adds this collider's shape to a body, in that body's space (the object's scale applied).
    void AddTo(PhysicsBody& target) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Refresh();
    std::unique_ptr<PhysicsBody> ownBody; // when the object has no Rigidbody2D
    Connection preStep;
};

} // namespace engine
