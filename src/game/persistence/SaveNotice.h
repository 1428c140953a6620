#pragma once
// Tells the player, in a strip at the foot of the screen, while the store cannot save (a
// read-only data folder, a full disk, a damaged file that could not be moved aside). The store
// logs the details; this logs once when saving stops and once when it works again.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace Korvan {

class SaveNotice : public engine::Component {
public:
    static constexpr const char* TextKey = "saveProblem";
    // Unscaled seconds between looks at the store.
    static constexpr float CheckInterval = 0.5f;

    // Scene references: the strip, shown while saving fails, and its label.
    engine::SceneObject* banner = nullptr;
    engine::Text* label = nullptr;

    bool Showing() const { return !shownProblem.empty(); }

protected:
    void Start() override;
    void Update() override;

private:
    void Check();

    float sinceCheck = 0.0f;
    std::string shownProblem;
};

} // namespace Korvan
