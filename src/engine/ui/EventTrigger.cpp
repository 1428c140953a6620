/*
 * Keeps listeners grouped by event type and runs them when the matching pointer handler is called.
 * Listeners with a target and plain callbacks are stored through the same AddPersistent path, the
 * latter with a null target. HandledEvents derives its mask from the same entries that Fire
 * searches, so adding an entry also announces the event.
 */
#include "engine/ui/EventTrigger.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string EventTrigger::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter; on failure the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
    return name;
}

EventTrigger::Entry* EventTrigger::Find(EventType type) {
    for (Entry& entry : triggers)
        if (entry.eventId == type) return &entry;
    return nullptr;
}

void EventTrigger::AddPersistent(EventType type, Component* target, std::string targetType, std::string methodName,
                                 std::function<void(const PointerEvent&)> call) {
    Entry* entry = Find(type);
    // Reuses the type's first entry, so Find leads to all listeners added this way. The pointer
    // lasts only until triggers grows again.
    if (!entry) {
        triggers.push_back({type, {}});
        entry = &triggers.back();
    }
    entry->listeners.push_back({target, std::move(targetType), std::move(methodName), std::move(call)});
}

void EventTrigger::AddCallback(EventType type, std::function<void(const PointerEvent&)> call) {
    AddPersistent(type, nullptr, {}, {}, std::move(call));
}

unsigned EventTrigger::HandledEvents() const {
    // Built on each call; an entry with no listeners still sets its bit.
    unsigned mask = 0;
    for (const Entry& entry : triggers) {
        switch (entry.eventId) {
        case EventType::PointerEnter: mask |= PointerEnterEvent; break;
        case EventType::PointerExit: mask |= PointerExitEvent; break;
        case EventType::PointerDown: mask |= PointerDownEvent; break;
        case EventType::PointerUp: mask |= PointerUpEvent; break;
        case EventType::PointerClick: mask |= PointerClickEvent; break;
        case EventType::BeginDrag: mask |= BeginDragEvent; break;
        case EventType::Drag: mask |= DragEvent; break;
        case EventType::EndDrag: mask |= EndDragEvent; break;
        case EventType::Submit: mask |= SubmitEvent; break;
        }
    }
    return mask;
}

void EventTrigger::Fire(EventType type, const PointerEvent& e) {
    // HandledEvents ignores the enabled state, so a disabled trigger drops its events here.
    if (!IsActiveAndEnabled()) return;
    // Copies: a listener may change the triggers.
    for (const Entry& entry : std::vector<Entry>(triggers))
        if (entry.eventId == type)
            for (const Listener& listener : entry.listeners)
                if (listener.call) listener.call(e);
}

} // namespace engine
