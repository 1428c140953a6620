/*
 * Keeps scene objects and physics bodies in step around each physics step. Before a step, the
 * object's pose goes to bodies that are not dynamic; after it, a dynamic body's pose goes back to
 * the object. A collider without a Rigidbody2D beside it gets a static body of its own that
 * follows the object in the same way. Bodies are created unsimulated and join the world through
 * the enable callbacks.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"

namespace engine {

void Rigidbody2D::Awake() {
    PhysicsBody::Def def;
    def.type = bodyType;
    def.position = Object().Position().XY();
    def.angle = Object().EulerAngles().z;
    def.gravityScale = gravityScale;
    def.linearDamping = linearDamping;
    def.angularDamping = angularDamping;
    def.simulated = false;
    body = GetEngine().Physics().CreateBody(def);
    RebuildShapes();
    PhysicsWorld& world = GetEngine().Physics();
    // An unsimulated body is out of the world: it takes the object's pose when switched on.
    preStep = world.AddPreStepListener([this] {
        // The pose flows one way per body type: the object leads here, the body leads in the
        // post-step listener.
        if (simulated && bodyType != PhysicsBody::Type::Dynamic && body->Simulated()) PushPose();
    });
    postStep = world.AddPostStepListener([this] {
        if (simulated && body->Simulated() && bodyType == PhysicsBody::Type::Dynamic) PullPose();
    });
}

void Rigidbody2D::OnEnable() {
    if (!body) return;
    PushPose();
    body->SetSimulated(simulated);
}

void Rigidbody2D::OnDisable() {
    if (body) body->SetSimulated(false);
}

void Rigidbody2D::OnDestroy() {
    // Both listeners capture this and use body without a null check, so they must be gone before
    // the body is released.
    preStep.Disconnect();
    postStep.Disconnect();
    body.reset();
}

void Rigidbody2D::SetSimulated(bool on) {
    if (simulated == on) return;
    simulated = on;
    if (!body) return;
    if (on) PushPose();
    // A disabled component only records the wish; OnEnable applies it later.
    body->SetSimulated(on && IsActiveAndEnabled());
}

Vector2 Rigidbody2D::Velocity() const { return body ? body->Velocity() : Vector2{}; }
void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (body) body->SetVelocity(velocity);
}
float Rigidbody2D::AngularVelocity() const { return body ? body->AngularVelocity() : 0.0f; }
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body) body->SetAngularVelocity(degreesPerSecond);
}

void Rigidbody2D::RebuildShapes() {
    if (!body) return;
    body->ClearShapes();
    // Until the scene is live each collider adds its shape, enabled or not; afterwards only active
    // ones do.
    for (Collider2D* c : Object().GetComponents<Collider2D>())
        if (c->IsActiveAndEnabled() || !GetScene().IsLive()) c->AddTo(*body);
}

void Rigidbody2D::PushPose() {
    body->SetTransform(Object().Position().XY(), Object().EulerAngles().z);
}

void Rigidbody2D::PullPose() {
    const Vector2 p = body->Position();
    Object().SetPosition({p.x, p.y, Object().Position().z});
    const Vector3 e = Object().EulerAngles();
    Object().SetEulerAngles({e.x, e.y, body->Angle()});
}

void Collider2D::AddTo(PhysicsBody& target) const {
    const Vector3 s = Object().LossyScale();
    const float sx = std::fabs(s.x), sy = std::fabs(s.y);
    // The offset keeps the sign of the scale, so a mirrored object mirrors its collider, while
    // extents need absolute values. Size 2 x 1, offset (0.5, 0) and scale (-3, 2) give half
    // extents 3 x 1 centred at (-1.5, 0).
    const Vector2 centre{offset.x * s.x, offset.y * s.y};
    if (shape == Shape::Box) target.AddBox({size.x * 0.5f * sx, size.y * 0.5f * sy}, centre, 0.0f, material);
    else target.AddCircle(radius * std::max(sx, sy), centre, material);
}

void Collider2D::Awake() {
    // Leaves ownBody null, which sends Refresh to the Rigidbody2D instead.
    if (Object().GetComponent<Rigidbody2D>()) return;
    PhysicsBody::Def def;
    def.type = PhysicsBody::Type::Static;
    def.position = Object().Position().XY();
    def.angle = Object().EulerAngles().z;
    def.simulated = false;
    ownBody = GetEngine().Physics().CreateBody(def);
    AddTo(*ownBody);
    preStep = GetEngine().Physics().AddPreStepListener([this] {
        if (ownBody->Simulated()) ownBody->SetTransform(Object().Position().XY(), Object().EulerAngles().z);
    });
}

void Collider2D::Refresh() {
    if (ownBody) {
        ownBody->SetTransform(Object().Position().XY(), Object().EulerAngles().z);
        ownBody->SetSimulated(IsActiveAndEnabled());
    } else if (auto* rb = Object().GetComponent<Rigidbody2D>()) {
        rb->RebuildShapes();
    }
}

void Collider2D::OnEnable() { Refresh(); }
void Collider2D::OnDisable() { Refresh(); }

void Collider2D::OnDestroy() {
    preStep.Disconnect();
    ownBody.reset();
}

} // namespace engine
