/*
 * Wraps a Box2D world behind handles for bodies and joints, turning degrees into radians on the
 * way in and back on the way out. Each handle enters itself in its world's set, so whichever goes
 * first, handle or world, can tell the other; a handle with a null pointer answers with defaults
 * and ignores changes. Step gathers frame time, runs the pre-step listeners, makes the fixed
 * sub-steps and then runs the post-step listeners. Shapes can be lifted out of a body and put back
 * without losing its mass.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <vector>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/math/Mathf.h"

namespace engine {

// Box2D destroys a body's joints with it; the handles learn of it here.
struct PhysicsWorld::Destruction : b2DestructionListener {
    explicit Destruction(PhysicsWorld& owner) : world(owner) {}
    // Box2D calls this when destroying a body takes a joint along. Clearing the pointer keeps
    // ~PhysicsJoint from destroying the same joint a second time.
    void SayGoodbye(b2Joint* joint) override {
        for (PhysicsJoint* j : world.joints)
            if (j->joint == joint) j->joint = nullptr;
    }
    // No handle points at a single fixture, so there is nothing to clear.
    void SayGoodbye(b2Fixture*) override {}
    PhysicsWorld& world;
};

// Every ragdoll of a figure has the same few limbs: their outlines are built once (Box2D's hull
// building was a third of making a ragdoll).
struct PhysicsWorld::Capsules {
    struct Entry {
        Vector2 a, b;
        float radius;
        b2PolygonShape outline;
    };
    static constexpr std::size_t Limit = 64;
    std::vector<Entry> entries;

    // The match is exact, and the same bar given from b to a is a separate entry. The reference
    // points into the vector, so it holds only until the next call, which may erase or reallocate.
    const b2PolygonShape& Get(Vector2 a, Vector2 b, float radius) {
        for (const Entry& e : entries)
            if (e.a == a && e.b == b && e.radius == radius) return e.outline;
        // The entry built longest ago makes room, however often it is used.
        if (entries.size() >= Limit) entries.erase(entries.begin());
        Entry& e = entries.emplace_back(Entry{a, b, radius, {}});
        // Needs a and b apart, since it divides by their distance; AddCapsule turns shorter bars
        // into circles first.
        const Vector2 u = (b - a) / (b - a).Length();
        const Vector2 n{-u.y, u.x};
        // The chamfer corners lie at 45 degrees on the end circles, hence the sine of 45 degrees.
        // With a = (0, 0), b = (2, 0) and radius 1, u is (1, 0) and n is (0, 1); the far end has
        // corners (2, -1), (2.71, -0.71), (2.71, 0.71) and (2, 1).
        const float k = radius * 0.70710678f;
        // A bar with chamfered ends: eight corners, Box2D's limit.
        const Vector2 pts[8] = {a - n * radius, b - n * radius, b + u * k - n * k, b + u * k + n * k,
                                b + n * radius, a + n * radius, a - u * k + n * k, a - u * k - n * k};
        b2Vec2 verts[8];
        for (int i = 0; i < 8; ++i) verts[i].Set(pts[i].x, pts[i].y);
        e.outline.Set(verts, 8);
        return e.outline;
    }
};

namespace {

b2BodyType ToB2(PhysicsBody::Type t) {
    switch (t) {
    case PhysicsBody::Type::Static: return b2_staticBody;
    case PhysicsBody::Type::Kinematic: return b2_kinematicBody;
    case PhysicsBody::Type::Dynamic: return b2_dynamicBody;
    }
    // Reached only by a value outside the enum.
    return b2_dynamicBody;
}

void AddFixture(b2Body* body, const b2Shape& shape, const ShapeDef& def) {
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = def.density;
    fd.friction = def.friction;
    fd.restitution = def.restitution;
    fd.isSensor = def.sensor;
    fd.filter.categoryBits = def.category;
    fd.filter.maskBits = def.mask;
    fd.filter.groupIndex = def.group;
    // Box2D clones the shape, so callers may pass a local or a cached outline that later goes
    // away.
    body->CreateFixture(&fd);
}

} // namespace

// ---- PhysicsBody ----------------------------------------------------------------------------

// Shapes taken out of the world, kept whole so putting them back costs no hull building.
struct PhysicsBody::SetAside {
    struct Shape {
        b2PolygonShape polygon;
        b2CircleShape circle;
        bool isCircle = false;
        float density = 0.0f, friction = 0.0f, restitution = 0.0f;
        bool sensor = false;
        b2Filter filter;
    };
    std::vector<Shape> shapes;
    // The body's mass as it was before its fixtures were destroyed.
    b2MassData mass{};
};

PhysicsBody::PhysicsBody(PhysicsWorld& owner, b2Body* b) : world(&owner), body(b) { world->bodies.insert(this); }

// A world that went first has nulled both pointers, and then nothing is left to release. Otherwise
// Box2D destroys the body with its fixtures and joints, and the joint handles are cleared through
// the destruction listener.
PhysicsBody::~PhysicsBody() {
    if (body && world) {
        world->bodies.erase(this);
        world->world->DestroyBody(body);
    }
}

Vector2 PhysicsBody::Position() const {
    if (!body) return {};
    const b2Vec2 p = body->GetPosition();
    return {p.x, p.y};
}

float PhysicsBody::Angle() const { return body ? body->GetAngle() * Mathf::Rad2Deg : 0.0f; }

Vector2 PhysicsBody::Axis() const {
    if (!body) return {1, 0};
    const b2Rot& q = body->GetTransform().q;
    return {q.c, q.s};
}

void PhysicsBody::SetTransform(Vector2 position, float angleDegrees) {
    if (!body) return;
    const float angle = angleDegrees * Mathf::Deg2Rad;
    // Already there (an object that did not move): Box2D would still refit its shapes.
    const b2Vec2& p = body->GetPosition();
    if (p.x == position.x && p.y == position.y && body->GetAngle() == angle) return;
    body->SetTransform({position.x, position.y}, angle);
}

Vector2 PhysicsBody::Velocity() const {
    if (!body) return {};
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void PhysicsBody::SetVelocity(Vector2 velocity) {
    if (body) body->SetLinearVelocity({velocity.x, velocity.y});
}

float PhysicsBody::AngularVelocity() const { return body ? body->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f; }

void PhysicsBody::SetAngularVelocity(float degreesPerSecond) {
    if (body) body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

bool PhysicsBody::Simulated() const { return body && body->IsEnabled(); }

void PhysicsBody::SetSimulated(bool simulated) {
    if (body) body->SetEnabled(simulated);
}

PhysicsBody::Type PhysicsBody::GetType() const {
    if (!body) return Type::Static;
    switch (body->GetType()) {
    case b2_staticBody: return Type::Static;
    case b2_kinematicBody: return Type::Kinematic;
    default: return Type::Dynamic;
    }
}

void PhysicsBody::SetType(Type type) {
    if (body) body->SetType(ToB2(type));
}

float PhysicsBody::Mass() const { return body ? body->GetMass() : 0.0f; }

PhysicsBody::MassData PhysicsBody::GetMassData() const {
    if (!body) return {};
    b2MassData m;
    body->GetMassData(&m);
    return {m.mass, {m.center.x, m.center.y}, m.I};
}

void PhysicsBody::AddBox(Vector2 halfSize, Vector2 centre, float angleDegrees, const ShapeDef& shape) {
    // A box without area is ignored, as it has no valid polygon.
    if (!body || halfSize.x <= 0.0f || halfSize.y <= 0.0f) return;
    // Must come before the new fixture: Box2D works out mass from the fixtures present, so adding
    // one while the others are aside would lose their share.
    SetShapesInWorld(true);
    b2PolygonShape box;
    box.SetAsBox(halfSize.x, halfSize.y, {centre.x, centre.y}, angleDegrees * Mathf::Deg2Rad);
    AddFixture(body, box, shape);
}

void PhysicsBody::AddCircle(float radius, Vector2 centre, const ShapeDef& shape) {
    if (!body || radius <= 0.0f) return;
    SetShapesInWorld(true);
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p.Set(centre.x, centre.y);
    AddFixture(body, circle, shape);
}

void PhysicsBody::AddCapsule(Vector2 a, Vector2 b, float radius, const ShapeDef& shape) {
    if (!body || radius <= 0.0f) return;
    // Too short to have a direction, so it becomes a circle around a. AddCircle puts shapes that
    // were set aside back itself.
    if ((b - a).Length() < 1e-4f) {
        AddCircle(radius, a, shape);
        return;
    }
    SetShapesInWorld(true);
    AddFixture(body, world->capsules->Get(a, b, radius), shape);
}

void PhysicsBody::ClearShapes() {
    if (!body) return;
    // While the shapes are aside the body has no fixtures but still carries the mass set by hand,
    // so dropping the store must be followed by a recount.
    if (setAside) {
        setAside.reset();
        body->ResetMassData(); // as if the shapes had been in the world
    }
    while (b2Fixture* f = body->GetFixtureList()) body->DestroyFixture(f);
}

void PhysicsBody::SetShapesInWorld(bool inWorld) {
    // The setAside pointer is itself the state, so asking for the current state does nothing and
    // the code below can rely on the store being there or not.
    if (!body || inWorld == ShapesInWorld()) return;
    if (!inWorld) {
        auto aside = std::make_unique<SetAside>();
        // Read before the fixtures go, because destroying them makes Box2D recompute the mass.
        body->GetMassData(&aside->mass);
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            SetAside::Shape s;
            s.isCircle = f->GetType() == b2Shape::e_circle;
            // Copied by value, since the fixture's own shape is freed with it.
            if (s.isCircle) s.circle = *static_cast<const b2CircleShape*>(f->GetShape());
            else if (f->GetType() == b2Shape::e_polygon) s.polygon = *static_cast<const b2PolygonShape*>(f->GetShape());
            else continue; // only the kinds made here
            s.density = f->GetDensity();
            s.friction = f->GetFriction();
            s.restitution = f->GetRestitution();
            s.sensor = f->IsSensor();
            s.filter = f->GetFilterData();
            aside->shapes.push_back(s);
        }
        while (b2Fixture* f = body->GetFixtureList()) body->DestroyFixture(f);
        // Restores what the loop above took away, so the body goes on moving as heavy as before.
        body->SetMassData(&aside->mass);
        setAside = std::move(aside);
        return;
    }
    // Moving the store into a local makes ShapesInWorld true again and frees the copies on return,
    // after Box2D has cloned them.
    const std::unique_ptr<SetAside> aside = std::move(setAside);
    // Box2D puts each new shape at the front of the list: back to front keeps their order.
    for (auto it = aside->shapes.rbegin(); it != aside->shapes.rend(); ++it) {
        // Shapes made as A, B, C are listed and stored as C, B, A; walking backwards makes A, B, C
        // again, so the list reads C, B, A as before.
        const SetAside::Shape& s = *it;
        b2FixtureDef fd;
        fd.shape = s.isCircle ? static_cast<const b2Shape*>(&s.circle) : &s.polygon;
        fd.density = s.density;
        fd.friction = s.friction;
        fd.restitution = s.restitution;
        fd.isSensor = s.sensor;
        fd.filter = s.filter;
        body->CreateFixture(&fd); // recomputes the same mass
    }
}

int PhysicsBody::ShapeCount() const {
    int n = 0;
    if (body)
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

// ---- PhysicsJoint ---------------------------------------------------------------------------

PhysicsJoint::PhysicsJoint(PhysicsWorld& owner, b2Joint* j) : world(&owner), joint(j) { world->joints.insert(this); }

// The joint is null when one of its bodies was destroyed first; the handle then only leaves the
// set. A null world means the set is gone as well.
PhysicsJoint::~PhysicsJoint() {
    if (!world) return;
    world->joints.erase(this);
    if (joint) world->world->DestroyJoint(joint);
}

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld()
    : world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), destruction(std::make_unique<Destruction>(*this)),
      capsules(std::make_unique<Capsules>()) {
    // Box2D keeps a plain pointer and does not own the listener, so the destruction member must
    // stay alive while it is set.
    world->SetDestructionListener(destruction.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Handles that outlive the world become inert.
    for (PhysicsJoint* j : joints) {
        j->joint = nullptr;
        j->world = nullptr;
    }
    for (PhysicsBody* b : bodies) {
        b->body = nullptr;
        b->world = nullptr;
    }
    // Members are destroyed in reverse order, so the listener goes before the Box2D world and must
    // be unhooked here.
    world->SetDestructionListener(nullptr);
}

Vector2 PhysicsWorld::Gravity() const {
    const b2Vec2 g = world->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vector2 gravity) { world->SetGravity({gravity.x, gravity.y}); }

void PhysicsWorld::ShiftOrigin(Vector2 offset) { world->ShiftOrigin({offset.x, offset.y}); }

std::unique_ptr<PhysicsBody> PhysicsWorld::CreateBody(const PhysicsBody::Def& def) {
    b2BodyDef bd;
    bd.type = ToB2(def.type);
    bd.position.Set(def.position.x, def.position.y);
    bd.angle = def.angle * Mathf::Deg2Rad;
    bd.linearVelocity.Set(def.velocity.x, def.velocity.y);
    bd.angularVelocity = def.angularVelocity * Mathf::Deg2Rad;
    bd.gravityScale = def.gravityScale;
    bd.linearDamping = def.linearDamping;
    bd.angularDamping = def.angularDamping;
    bd.enabled = def.simulated;
    bd.fixedRotation = def.fixedRotation;
    return std::unique_ptr<PhysicsBody>(new PhysicsBody(*this, world->CreateBody(&bd)));
}

std::unique_ptr<PhysicsJoint> PhysicsWorld::CreateHinge(PhysicsBody& a, PhysicsBody& b, Vector2 worldAnchor, float lowerDegrees,
                                                        float upperDegrees) {
    if (!a.body || !b.body) return nullptr;
    b2RevoluteJointDef jd;
    // Initialize turns the world anchor into a local point on each body and stores their present
    // relative angle as the zero for the limits. With a at 10 and b at 40 degrees, limits of -20
    // and 45 allow a relative angle from 10 to 75.
    jd.Initialize(a.body, b.body, {worldAnchor.x, worldAnchor.y});
    jd.collideConnected = false;
    if (lowerDegrees <= upperDegrees) {
        jd.enableLimit = true;
        jd.lowerAngle = lowerDegrees * Mathf::Deg2Rad;
        jd.upperAngle = upperDegrees * Mathf::Deg2Rad;
    }
    return std::unique_ptr<PhysicsJoint>(new PhysicsJoint(*this, world->CreateJoint(&jd)));
}

Connection PhysicsWorld::AddPreStepListener(std::function<void()> listener) {
    // Both lists draw from one counter, so an id names one listener across the two and
    // RemoveListener needs no hint which list to search.
    const int id = nextListener++;
    preStep.push_back({id, std::move(listener)});
    return Connection(alive, [this, id] { RemoveListener(id); });
}

Connection PhysicsWorld::AddPostStepListener(std::function<void()> listener) {
    const int id = nextListener++;
    postStep.push_back({id, std::move(listener)});
    return Connection(alive, [this, id] { RemoveListener(id); });
}

void PhysicsWorld::RemoveListener(int id) {
    for (Listeners* list : {&preStep, &postStep})
        for (Listener& l : *list)
            if (l.id == id) {
                l.removed = true;
                // A running listener may be the one removed: it stays alive until the pass is done.
                if (running) dropPending = true;
                else DropRemoved(*list);
                return;
            }
}

void PhysicsWorld::DropRemoved(Listeners& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Listener& l) { return l.removed; }), list.end());
}

void PhysicsWorld::Run(Listeners& list) {
    // Listeners may add listeners (run in this pass too) or remove them (dropped afterwards).
    running = true;
    // Goes by index and reads the size afresh each time, because adding to a deque invalidates its
    // iterators.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i].removed) list[i].call();
    running = false;
    // Both lists are swept, as a pre-step listener may have removed a post-step one or the other
    // way round.
    if (dropPending) {
        DropRemoved(preStep);
        DropRemoved(postStep);
        dropPending = false;
    }
}

int PhysicsWorld::BodyCount() const { return world->GetBodyCount(); }

bool PhysicsWorld::AnythingMoves() const {
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake()) return true;
    return false;
}

bool PhysicsWorld::AnyShapeMeets(Vector2 lower, Vector2 upper, const ShapeDef& filter) const {
    struct Query : b2QueryCallback {
        const ShapeDef& def;
        bool found = false;
        explicit Query(const ShapeDef& d) : def(d) {}
        bool ReportFixture(b2Fixture* fixture) override {
            const b2Filter& f = fixture->GetFilterData();
            // Box2D's own rule: a shared non-zero group decides alone, positive for yes and
            // negative for no. Otherwise each side's mask must accept the other's category;
            // category 2 against mask 0xFFFD fails even if the reverse fits.
            const bool pairs = f.groupIndex == def.group && def.group != 0
                                   ? def.group > 0
                                   : (f.categoryBits & def.mask) != 0 && (def.category & f.maskBits) != 0;
            // Returning false ends the query at the first match, so a later fixture can't
            // overwrite a true result.
            found = pairs;
            return !found;
        }
    } query(filter);
    b2AABB box;
    box.lowerBound.Set(lower.x, lower.y);
    box.upperBound.Set(upper.x, upper.y);
    // Compares bounding boxes only, and Box2D keeps those slightly enlarged, so a shape just
    // outside the box may count.
    world->QueryAABB(&query, box);
    return query.found;
}

void PhysicsWorld::Step(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    accumulator += deltaTime;
    int count = 0;
    // From an empty accumulator, 0.04 s gives two steps of 1/60 s and carries about 0.0067 s into
    // the next frame.
    while (accumulator >= FixedStep && count < MaxSubSteps) {
        accumulator -= FixedStep;
        ++count;
    }
    // At the cap the whole steps still owed are dropped and only the fraction stays. A frame of
    // 0.5 s makes 8 steps, about 0.133 s, and the rest doesn't burden the next frame.
    if (count == MaxSubSteps) accumulator = std::fmod(accumulator, FixedStep);
    if (count == 0) return;
    underway = count;
    Run(preStep);
    // Asked again before each sub-step, since bodies may fall asleep during the previous one. The
    // 3 and 4 are Box2D's velocity and position iterations.
    for (int i = 0; i < count; ++i)
        if (AnythingMoves()) world->Step(FixedStep, 3, 4);
    // Counts sub-steps skipped for lack of motion too, and comes before the post-step listeners so
    // that they read the new total.
    steps += count;
    Run(postStep);
    underway = 0;
}

} // namespace engine
