#pragma once
// An on/off switch of the menu (sound, music, blood, weather), kept in the key-value store as 1
// or 0 under its storage key. A toggle with a parent mirrors it: it shows the parent's state and
// a flip of either is a flip of both.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
class SceneObject;
} // namespace engine

namespace Korvan {

class MenuToggle : public engine::Component {
public:
    // Local x of the knob when on and off, and its speed in units per unscaled second.
    static constexpr float KnobOnX = 20.0f;
    static constexpr float KnobSpeed = 350.0f;

    bool isOn = true;
    engine::Text* stateText = nullptr;    // shows the localized "on" or "off"
    engine::SceneObject* ball = nullptr;  // the knob
    std::string storageKey;               // set in the scene
    MenuToggle* parentToggle = nullptr;   // borrowed; lives as long as the scene
    bool startingState = true;

    // The switch's button: flip, mirror into the parent, store.
    void OnToggle();
    // Reads the stored state (done at scene start; MenuManager also does it for the switches
    // of pages that are still hidden, whose own start comes only when they are first shown).
    void Load();

    // The stored state: 1 is on, 0 off; a missing key or any other value reads as the default.
    bool ReadStored(const std::string& key, bool defaultState) const;

protected:
    void Start() override;
    void Update() override;

private:
    bool textShown = false;
    bool shownOn = false;
};

} // namespace Korvan
