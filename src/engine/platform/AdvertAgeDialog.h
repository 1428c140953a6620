#pragma once
// The advert service's age question, asked once per installation in a window before the service
// initialises, in the colours the game configured (AdvertPrivacy::AgeDialog): a title bar, the
// question and two answers. Built and let go by AdvertService::Tick; a press hands the answer to
// the service and closes the dialog.
#include <functional>

#include "engine/core/Component.h"
#include "engine/platform/AdvertService.h"

namespace engine {

class Button;

class AdvertAgeDialog : public Component {
public:
    // Above the game's canvases and the advert overlay, below the platform dialogs.
    static constexpr int SortingOrder = 30050;

    static AdvertAgeDialog* Build(Scene& scene, const AdvertPrivacy::AgeDialog& colours,
                                  std::function<void(bool underAge)> answered);

    Button* olderButton = nullptr;
    Button* youngerButton = nullptr;

    // Answers as the buttons do, then closes the dialog.
    void Answer(bool underAge);

    // Runs when the dialog goes without an answer (a scene reload).
    std::function<void()> onDismissed;

protected:
    void OnDestroy() override;

private:
    std::function<void(bool)> answered;
    bool done = false;
};

} // namespace engine
