/*
 * Runs the wagons as a doubly linked chain of records over a fixed set of scene objects. Awake
 * links them outwards from the centre; each frame then moves the centre link towards the player
 * and afterwards recycles at most one end. Recycling builds a new record for the same object,
 * links it at the far end and drops the old record unless `vagons` still lists it. Code that holds
 * a record outside that list must not keep it past a recycle.
 */
#include "game/scenery/TrainManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace Korvan {
namespace {

float X(const Vagon* v) { return v && v->go ? v->go->Position().x : 0.0f; }

void MoveTo(Vagon* v, engine::Vector3 position) {
    if (v && v->go) v->go->SetPosition(position);
}

} // namespace

Vagon* TrainManager::NewVagon(engine::SceneObject* object) {
    // Each record is allocated on its own, so the raw pointers in the chain stay valid when the
    // vector grows.
    records.push_back(std::make_unique<Vagon>(object));
    return records.back().get();
}

void TrainManager::Forget(Vagon* old) {
    // The records built at creation stay: the light reaches the lamps through them.
    if (std::find(vagons.begin(), vagons.end(), old) != vagons.end()) return;
    records.erase(std::remove_if(records.begin(), records.end(), [old](const auto& r) { return r.get() == old; }),
                  records.end());
}

void TrainManager::Awake() {
    centerVagon = NewVagon(centerVagonObject);
    vagons.push_back(centerVagon);
    Vagon* cursor = centerVagon;
    leftMostVagon = rightMostVagon = centerVagon;
    // The first three objects go left of the centre and the rest go right, each placed from the
    // one before it. With the centre at 0 they land at -3.3, -6.6, -9.9, then 3.3, 6.6, 9.9.
    for (std::size_t i = 0; i < trainVagonObjects.size(); ++i) {
        Vagon* v = NewVagon(trainVagonObjects[i]);
        vagons.push_back(v);
        if (!v->go || !cursor->go) continue;
        engine::Vector3 p = v->go->Position();
        if (i < 3) {
            cursor->previous = v;
            v->next = cursor;
            p.x = X(cursor) - Spacing;
        } else {
            cursor->next = v;
            v->previous = cursor;
            p.x = X(cursor) + Spacing;
        }
        v->go->SetPosition(p);
        cursor = v;
        if (i == 2) {
            leftMostVagon = v;
            // Back to the centre, so that the right half starts from there.
            cursor = centerVagon;
        } else if (i == 5) {
            rightMostVagon = v;
        }
    }
    if (trainVagonObjects.size() < 6)
        engine::Log::Warning("[Train] " + std::to_string(trainVagonObjects.size()) +
                             " wagon objects; the chain needs six to cover the view");
}

void TrainManager::Update() {
    TrackPlayer();
    RecycleEnds();
}

void TrainManager::TrackPlayer() {
    if (!playerObject || !centerVagon) return;
    const float playerX = playerObject->Position().x;
    // A wagon covers the 3.3 units to the left of its position, so the centre stays put while the
    // player is between X - 3.3 and X.
    const float d = (X(centerVagon) - HalfSpacing) - playerX;
    int direction = 0;
    if (d > HalfSpacing) direction = -1;
    else if (d < -HalfSpacing) direction = 1;
    if (direction == 0) return;
    // Walk while the wagons get no farther than the limit; stop where the next one is closer
    // than the limit or the chain ends.
    const float limit = std::fabs(d);
    Vagon* v = centerVagon;
    for (;;) {
        // The starting wagon's distance equals the limit, so the walk takes at least one step if
        // there is a neighbour. With the centre at 0 and the player at 5 the limit is 6.65; the
        // wagon at 3.3 is 3.35 away, so the walk stops there and the next frame goes on to 6.6.
        const float own = std::fabs((X(v) - HalfSpacing) - playerX);
        Vagon* neighbour = direction < 0 ? v->previous : v->next;
        if (own < limit || !neighbour) break;
        v = neighbour;
    }
    centerVagon = v;
}

void TrainManager::RecycleEnds() {
    const engine::Camera* camera = engine::Camera::main;
    // A chain of one would be linked to itself below.
    if (!camera || !leftMostVagon || !rightMostVagon || leftMostVagon == rightMostVagon) return;
    const float camX = camera->Object().Position().x;
    // With seven wagons a recycled one jumps 7 * 3.3 = 23.1, twice RecycleDistance. One just past
    // the left limit therefore lands just inside the right limit and is not sent straight back.
    if ((X(leftMostVagon) - HalfSpacing) - camX < -RecycleDistance) {
        Vagon* old = leftMostVagon;
        Vagon* moved = NewVagon(old->go);
        rightMostVagon->next = moved;
        moved->previous = rightMostVagon;
        rightMostVagon = moved;
        leftMostVagon = old->next;
        if (leftMostVagon) leftMostVagon->previous = nullptr;
        old->next = nullptr;
        old->previous = nullptr;
        // Must happen before Forget, which may free the record the centre points to.
        if (centerVagon == old) centerVagon = leftMostVagon;
        Forget(old);
        // Placed from its new neighbour rather than from the camera, which keeps the spacing exact
        // however late the move comes.
        if (moved->previous && moved->previous->go) MoveTo(moved, moved->previous->go->Position() + engine::Vector3{Spacing, 0, 0});
    } else if ((X(rightMostVagon) - HalfSpacing) - camX > RecycleDistance) {
        Vagon* old = rightMostVagon;
        Vagon* moved = NewVagon(old->go);
        leftMostVagon->previous = moved;
        moved->next = leftMostVagon;
        leftMostVagon = moved;
        rightMostVagon = old->previous;
        if (rightMostVagon) rightMostVagon->next = nullptr;
        old->next = nullptr;
        old->previous = nullptr;
        if (centerVagon == old) centerVagon = rightMostVagon;
        Forget(old);
        if (moved->next && moved->next->go) MoveTo(moved, moved->next->go->Position() - engine::Vector3{Spacing, 0, 0});
    }
}

std::string TrainManager::PrintVagons() const {
    std::string line;
    for (const Vagon* v = leftMostVagon; v; v = v->next) line += (v->go ? v->go->Name() : std::string("?")) + "-";
    line += "(! " + (centerVagon && centerVagon->go ? centerVagon->go->Name() : std::string("?"));
    engine::Log::Info("[Train] " + line);
    return line;
}

} // namespace Korvan
