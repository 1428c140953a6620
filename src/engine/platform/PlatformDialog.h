#pragma once
// A small dialog of the platform itself (the review card, the question before a link leaves the
// game), drawn above the game: a title, an optional line of text and a row of buttons. A press
// runs the button's action and closes the dialog. Closing it any other way (a scene reload) runs
// `onDismissed`.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Scene;

class PlatformDialog : public Component {
public:
    static constexpr int SortingOrder = 30100;

    struct Choice {
        std::string label;
        std::function<void()> action;
    };
    static PlatformDialog* Build(Scene& scene, std::string name, std::string title, std::string body,
                                 std::vector<Choice> choices);

    std::function<void()> onDismissed;

    // Runs choice i (as its button would) and closes the dialog.
    void Choose(std::size_t i);
    std::size_t ChoiceCount() const { return choices.size(); }

protected:
    void OnDestroy() override;

private:
    std::vector<Choice> choices;
    bool chosen = false;
};

} // namespace engine
