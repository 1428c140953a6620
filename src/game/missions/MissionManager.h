#pragma once
// The three missions of the current belt; the counting is filled by later work.
#include "engine/core/Component.h"

namespace Korvan {

class MissionManager : public engine::Component {
public:
    static inline MissionManager* instance = nullptr;

    void OnGameStart() {}
    void OnGameOver() {}
    void OnEnemyKilled(int /*type*/) {}
    void OnCoinCollected(int /*amount*/) {}

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

} // namespace Korvan
