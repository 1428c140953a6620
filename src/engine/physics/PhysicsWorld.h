#pragma once
// The scene's Box2D world, stepped at a fixed rate in step 7 of the frame. Units are world units
// (metres for Box2D), angles in degrees, angular velocities in degrees per second.
//
// Bodies and joints are RAII handles owned by whoever made them (a Rigidbody2D, a ragdoll); a
// handle may outlive the world, it is then inert. Box2D itself stays private to this folder.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/math/Vector2.h"

class b2World;
class b2Body;
class b2Joint;

namespace engine {

class PhysicsWorld;

struct ShapeDef {
    float density = 1.0f;
    float friction = 0.4f;
    float restitution = 0.1f;
    std::uint16_t category = 0x0001;
    std::uint16_t mask = 0xFFFF;
    std::int16_t group = 0; // same negative group: never collide with each other
    bool sensor = false;
};

class PhysicsBody {
public:
    enum class Type { Static, Kinematic, Dynamic };
    struct Def {
        Type type = Type::Dynamic;
        Vector2 position;
        float angle = 0.0f;
        Vector2 velocity;
        float angularVelocity = 0.0f;
        float gravityScale = 1.0f;
        float linearDamping = 0.0f;
        float angularDamping = 0.05f;
        bool simulated = true;
        bool fixedRotation = false;
    };

    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    bool Valid() const { return body != nullptr; }
    Vector2 Position() const;
    float Angle() const;
    // The body's x axis in the world: (cos, sin) of its angle, without computing them.
    Vector2 Axis() const;
    void SetTransform(Vector2 position, float angleDegrees);
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // A body that is not simulated takes no part in the world (no motion, no contacts).
    bool Simulated() const;
    void SetSimulated(bool simulated);
    Type GetType() const;
    void SetType(Type type);
    float Mass() const;
    // Mass, centre of mass (body space) and rotational inertia about that centre, from the shapes.
    struct MassData {
        float mass = 0.0f;
        Vector2 centre;
        float inertia = 0.0f;
    };
    MassData GetMassData() const;

    // Shapes in the body's own space.
    void AddBox(Vector2 halfSize, Vector2 centre, float angleDegrees, const ShapeDef& shape);
    void AddCircle(float radius, Vector2 centre, const ShapeDef& shape);
    // A rounded bar from a to b (eight-sided outline).
    void AddCapsule(Vector2 a, Vector2 b, float radius, const ShapeDef& shape);
    void ClearShapes();
    // Shapes in the world (none while they are set aside).
    int ShapeCount() const;
    // Sets the shapes aside, the body keeping its mass and motion but touching nothing and costing
    // the broadphase nothing, or puts them back as they were. Adding a shape puts them back first.
    void SetShapesInWorld(bool inWorld);
    bool ShapesInWorld() const { return !setAside; }

private:
    friend class PhysicsWorld;
    friend class PhysicsJoint;
    PhysicsBody(PhysicsWorld& world, b2Body* body);
    struct SetAside;
    PhysicsWorld* world;
    b2Body* body;
    std::unique_ptr<SetAside> setAside;
};

// A hinge between two bodies.
class PhysicsJoint {
public:
    ~PhysicsJoint();
    PhysicsJoint(const PhysicsJoint&) = delete;
    PhysicsJoint& operator=(const PhysicsJoint&) = delete;
    bool Valid() const { return joint != nullptr; }

private:
    friend class PhysicsWorld;
    PhysicsJoint(PhysicsWorld& world, b2Joint* joint);
    PhysicsWorld* world;
    b2Joint* joint;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Advances the simulation by deltaTime seconds of scaled time in fixed sub-steps (at most
    // MaxSubSteps per frame; a longer frame drops the rest). Pre-step listeners run once before
    // the sub-steps (objects push their poses in), post-step listeners once after (bodies push
    // their poses out), and only when at least one sub-step ran.
    void Step(float deltaTime);
    // Whether Step(deltaTime) will take a step, and so call the post-step listeners.
    bool WillStep(float deltaTime) const { return deltaTime > 0.0f && accumulator + deltaTime >= FixedStep; }

    static constexpr float FixedStep = 1.0f / 60.0f;
    static constexpr int MaxSubSteps = 8;

    Vector2 Gravity() const;
    void SetGravity(Vector2 gravity);
    // Moves every body by -offset (the world's origin moves to offset), keeping velocities and
    // contacts: for bringing a far-travelled scene back near the origin.
    void ShiftOrigin(Vector2 offset);

    std::unique_ptr<PhysicsBody> CreateBody(const PhysicsBody::Def& def);
    // Hinge at a world point; limits are the allowed angle of b relative to a, in degrees, counted
    // from the angle they have now. lower > upper means no limit.
    std::unique_ptr<PhysicsJoint> CreateHinge(PhysicsBody& a, PhysicsBody& b, Vector2 worldAnchor, float lowerDegrees,
                                              float upperDegrees);

    // Each listener runs until its returned connection ends.
    [[nodiscard]] Connection AddPreStepListener(std::function<void()> listener);
    [[nodiscard]] Connection AddPostStepListener(std::function<void()> listener);

    int BodyCount() const;
    int StepCount() const { return steps; }
    // While Step's listeners run: how many fixed steps this Step makes; else 0.
    int StepsUnderway() const { return underway; }
    // Whether any shape in the world whose bounds touch the box [lower, upper] could collide
    // with a shape of this filter (categories, masks and groups as Box2D pairs them).
    bool AnyShapeMeets(Vector2 lower, Vector2 upper, const ShapeDef& filter) const;

private:
    friend class PhysicsBody;
    friend class PhysicsJoint;
    struct Listener {
        int id;
        std::function<void()> call;
        bool removed = false;
    };
    // A deque: listeners added while the list runs do not move the one being called.
    using Listeners = std::deque<Listener>;
    void RemoveListener(int id);
    // Whether a body is awake to move. A step of a world where none is changes nothing but
    // still reads the clock a dozen times (Box2D's profile timers), so it is left out; shapes
    // that moved meanwhile find their contacts at the next step instead.
    bool AnythingMoves() const;
    struct Destruction;
    struct Capsules;
    void Run(Listeners& list);
    static void DropRemoved(Listeners& list);

    std::unique_ptr<b2World> world;
    std::unique_ptr<Destruction> destruction;
    std::unique_ptr<Capsules> capsules; // outlines already built, by size
    std::set<PhysicsBody*> bodies;
    std::set<PhysicsJoint*> joints;
    Listeners preStep;
    Listeners postStep;
    bool running = false;     // inside Run: removed listeners are only marked
    bool dropPending = false; // some were marked while running
    int nextListener = 1;
    std::shared_ptr<const char> alive = std::make_shared<const char>(); // watched by the connections
    float accumulator = 0.0f;
    int steps = 0;
    int underway = 0;
};

} // namespace engine
