#pragma once
// Runs listeners on pointer events of its object (and of the objects under it that do not
// take the event themselves). Each entry of `triggers` is one event type with its listeners.
// A persistent listener records the component it calls and the method's name, so code can
// look up what a trigger does:
//
//   trigger->AddListener(EventTrigger::EventType::PointerClick, scoreBoard, &ScoreBoard::Open, "Open");
//   for (auto& entry : trigger->triggers)
//       for (auto& listener : entry.listeners)
//           if (dynamic_cast<ScoreBoard*>(listener.target) && listener.methodName == "Open") ...
//
// The target is borrowed: destroying it while a trigger still names it is the scene's error.
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/ui/UiComponent.h"

namespace engine {

class EventTrigger : public UiComponent {
public:
    enum class EventType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag,
                           Submit };

    struct Listener {
        Component* target = nullptr; // nullptr for a plain callback
        std::string targetType;      // the target's class name without namespace, e.g. "ScoreBoard"
        std::string methodName;
        std::function<void(const PointerEvent&)> call;
    };
    struct Entry {
        EventType eventId = EventType::PointerClick;
        std::vector<Listener> listeners;
    };

    std::vector<Entry> triggers;

    template <class T>
    void AddListener(EventType type, T* target, void (T::*method)(), std::string methodName) {
        AddPersistent(type, target, TypeName(typeid(T)), std::move(methodName),
                      [target, method](const PointerEvent&) { (target->*method)(); });
    }
    void AddPersistent(EventType type, Component* target, std::string targetType, std::string methodName,
                       std::function<void(const PointerEvent&)> call);
    // A listener with no target recorded.
    void AddCallback(EventType type, std::function<void(const PointerEvent&)> call);
    Entry* Find(EventType type);

    // "Game::ScoreBoard" -> "ScoreBoard".
    static std::string TypeName(const std::type_info& type);

    unsigned HandledEvents() const override;
    void OnPointerEnter(const PointerEvent& e) override { Fire(EventType::PointerEnter, e); }
    void OnPointerExit(const PointerEvent& e) override { Fire(EventType::PointerExit, e); }
    void OnPointerDown(const PointerEvent& e) override { Fire(EventType::PointerDown, e); }
    void OnPointerUp(const PointerEvent& e) override { Fire(EventType::PointerUp, e); }
    void OnPointerClick(const PointerEvent& e) override { Fire(EventType::PointerClick, e); }
    void OnBeginDrag(const PointerEvent& e) override { Fire(EventType::BeginDrag, e); }
    void OnDrag(const PointerEvent& e) override { Fire(EventType::Drag, e); }
    void OnEndDrag(const PointerEvent& e) override { Fire(EventType::EndDrag, e); }
    void OnSubmit(const PointerEvent& e) override { Fire(EventType::Submit, e); }

private:
    void Fire(EventType type, const PointerEvent& e);
};

} // namespace engine
