#pragma once
// Keeps the wagons under the fighter and recycles them; filled by later work.
#include "engine/core/Component.h"

namespace Korvan {

class TrainManager : public engine::Component {
public:
    static inline TrainManager* instance = nullptr;

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

} // namespace Korvan
