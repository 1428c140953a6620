#pragma once
// Keeps its object turned like the main camera, so it always faces it.
#include "engine/core/Component.h"

namespace Korvan {

class LockRotation : public engine::Component {
protected:
    void Update() override;
};

} // namespace Korvan
