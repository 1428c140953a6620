#pragma once
// A list of listeners called in the order they were added: button clicks, value changes.
//
//   button->onClick.AddListener([this] { Open(); });            // lives as long as the button
//   engine::Connection c = input.OnAttackPressed.Connect(f);     // ends when c goes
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

#include "engine/core/Connection.h"
#include "engine/core/Log.h"

namespace engine {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    // Connections point at this signal: it stays where it is.
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // A listener that lives as long as the signal (a button's own screen, for example).
    void AddListener(Listener listener) { Add(std::move(listener)); }
    // A listener that ends with the returned connection.
    [[nodiscard]] Connection Connect(Listener listener) {
        const ListenerId id = Add(std::move(listener));
        return Connection(alive, [this, id] { RemoveListener(id); });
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
    using ListenerId = std::uint64_t;
    struct Slot {
        ListenerId id;
        Listener call;
        bool removed;
    };

    ListenerId Add(Listener listener) {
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

    std::vector<std::shared_ptr<Slot>> slots;
    ListenerId nextId = 1;
    std::shared_ptr<const char> alive = std::make_shared<const char>();
};

} // namespace engine
