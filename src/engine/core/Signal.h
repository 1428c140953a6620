#pragma once
// A list of listeners called in the order they were added: button clicks, value changes.
//
//   button->onClick.AddListener([this] { Open(); });
//
// Listeners may add or remove listeners while the signal is being invoked: one added during an
// invocation first runs at the next one, one removed during it does not run if it has not yet.
// A listener that throws is logged and the others still run.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = nextId++;
        slots.push_back(std::make_shared<Slot>(Slot{id, std::move(listener), false}));
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto it = slots.begin(); it != slots.end(); ++it)
            if ((*it)->id == id) {
                (*it)->removed = true;
                slots.erase(it);
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& slot : slots) slot->removed = true;
        slots.clear();
    }
    std::size_t ListenerCount() const { return slots.size(); }

    void Invoke(Args... args) {
        if (slots.empty()) return;
        const auto snapshot = slots; // shared slots: removal marks them, so the copy sees it
        for (const auto& slot : snapshot) {
            if (slot->removed || !slot->call) continue;
            try {
                slot->call(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string("[Signal] a listener failed: ") + e.what());
            }
        }
    }

private:
    struct Slot {
        ListenerId id;
        Listener call;
        bool removed;
    };
    std::vector<std::shared_ptr<Slot>> slots;
    ListenerId nextId = 1;
};

} // namespace engine
