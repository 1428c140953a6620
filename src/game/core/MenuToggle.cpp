/*
 * Runs one menu switch: the stored state is read at start, Update eases the knob and refreshes the
 * caption from isOn, and a flip is written to the store at once. Setting isOn is therefore enough
 * to bring the display along, except under a parent, whose state is copied over it every frame.
 */
#include "game/core/MenuToggle.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageManager.h"

namespace Korvan {

bool MenuToggle::ReadStored(const std::string& key, bool defaultState) const {
    engine::Engine* engine = GetScene().GetEngine();
    if (!engine) return defaultState;
    const engine::KeyValueStore& store = engine->Store();
    // A missing key comes back as the default already in 1 or 0 form, so it passes the check below
    // without a warning; a stored 2 does not.
    const int fallback = defaultState ? 1 : 0;
    const int value = store.GetInt(key, fallback);
    if (value != 0 && value != 1) {
        engine::Log::Warning("[MenuToggle] \"" + key + "\" holds " + std::to_string(value) + "; using the default");
        return defaultState;
    }
    return value == 1;
}

void MenuToggle::Load() { isOn = ReadStored(storageKey, startingState); }

void MenuToggle::Start() {
    Load();
    // The knob starts where it belongs rather than sliding there at the first frame.
    if (ball) {
        engine::Vector3 p = ball->LocalPosition();
        ball->SetLocalPosition({isOn ? KnobOnX : -KnobOnX, p.y, p.z});
    }
}

void MenuToggle::Update() {
    if (parentToggle) isOn = parentToggle->isOn;
    if (ball) {
        const engine::Vector3 at = ball->LocalPosition();
        // The full way from -20 to 20 takes 40 / 350, about 0.11 s, and unscaled time keeps it
        // moving while the game is paused.
        const float step = KnobSpeed * engine::Time::UnscaledDeltaTime();
        const engine::Vector3 target{isOn ? KnobOnX : -KnobOnX, 0.0f, 0.0f};
        ball->SetLocalPosition({engine::Mathf::MoveTowards(at.x, target.x, step), engine::Mathf::MoveTowards(at.y, target.y, step),
                                engine::Mathf::MoveTowards(at.z, target.z, step)});
    }
    // Looked up only when the state changes: the language never changes under a live scene.
    if (stateText && (!textShown || shownOn != isOn)) {
        textShown = true;
        shownOn = isOn;
        std::string wanted = LanguageManager::Text(isOn ? "on" : "off");
        if (stateText->text != wanted) stateText->text = std::move(wanted);
    }
}

void MenuToggle::OnToggle() {
    isOn = !isOn;
    // Update copies the parent's state back into this toggle, so without this write the flip would
    // be undone at the next frame.
    if (parentToggle) parentToggle->isOn = isOn;
    if (engine::Engine* engine = GetScene().GetEngine()) engine->Store().SetInt(storageKey, isOn ? 1 : 0);
}

} // namespace Korvan
