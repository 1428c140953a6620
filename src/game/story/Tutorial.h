#pragma once
// One tutorial panel. Panels 0 and 1 teach a single tap (right, left) with two pictures;
// panels 2 and 3 teach the two-tap enemies (a second hit on the same side, a jump behind the
// fighter) with a small looping fight of two figures.
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class CanvasGroup;
class UiFigure;
} // namespace engine

namespace Korvan {

class Npc;

class Tutorial : public engine::Component {
public:
    static constexpr double SecondTapDelay = 0.4;

    int id = 0;
    engine::UiFigure* playerSkeleton = nullptr;
    engine::UiFigure* enemySkeleton = nullptr;
    engine::SceneObject* step1 = nullptr;
    engine::SceneObject* step2 = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    int stateNo = 0;
    int hitStateNo = 0;
    double stateStartTime = 0.0;
    double hitStateChangeTime = 0.0;
    Npc* npc = nullptr;

    void ChangeState(int newState);
    // The side the panel teaches first: +1 for panels 0 and 3, -1 for 1 and 2.
    int FirstSide() const { return id == 0 || id == 3 ? 1 : -1; }

protected:
    void Update() override;

private:
    void UpdateSingleTap();
    void UpdateDoubleTap();
    void UpdateDemonstration();
    void StartDemonstrationState(int newState);
    Npc* WatchedEnemy();
};

// The first touch of this frame on a half of the screen: x above the integer half for the
// right, below it for the left.
bool TappedThisFrame(int side);

} // namespace Korvan
