#pragma once
// The fight behind the menus: while the train waits and on the game-over screen, the fighter
// strikes the enemies that come near on his own, and each enemy that comes close enough brings
// one follower from the other side. Wired by the scene builder.
#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace Korvan {

class Npc;
class SceneManager;

class DemoFight : public engine::Component {
public:
    // An enemy this near (world units) brings its follower.
    static constexpr float FollowerDistance = 8.5f;

    // Drawn anew after each strike (world units, 2 to 3); tests may set it.
    float lastHitRange = 2.5f;
    // The side (-1 left, 1 right) the last follower came from; set here only.
    int lastNpcSpawnSide = 1;
    // The enemies that last brought a follower, one a side; set here, tests may set them.
    engine::ComponentRef<Npc> lastLeft;
    engine::ComponentRef<Npc> lastRight;

    // Scene references (set by the scene builder).
    const SceneManager* scene = nullptr;
    engine::SceneObject* playerObject = nullptr;

    // One step of the demo: spawns when nobody is left, strikes and calls followers.
    void AutoNpc();

protected:
    void Start() override;
    void Update() override;

private:
    void DemoHead(Npc* head, int strikeSide, engine::ComponentRef<Npc>& last);
};

} // namespace Korvan
