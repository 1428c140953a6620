#pragma once
// What the store shows during an update on a phone, drawn by the desktop build itself: the
// "update available" question while a flow asks, and a progress bar while a flexible download
// runs. It answers the update service; the updater only watches the service's tasks.
#include "engine/core/Component.h"

namespace engine {
class AppUpdateService;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace Korvan {

class UpdateDialog : public engine::Component {
public:
    // Sorted above every screen of the game.
    static constexpr int SortingOrder = 900;

    bool QuestionShown() const;
    bool ProgressShown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::AppUpdateService& Service() const;

    engine::SceneObject* question = nullptr;
    engine::Text* questionBody = nullptr;
    engine::SceneObject* progress = nullptr;
    engine::Image* progressFill = nullptr;
    engine::Text* progressText = nullptr;
};

} // namespace Korvan
