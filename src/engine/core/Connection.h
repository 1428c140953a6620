#pragma once
// A subscription that ends when it goes out of scope: signals, animation events and physics
// step listeners hand one back. Move-only; keep it as a member of the listening component and
// the listener is removed when the component goes, with no listener ids handled by hand.
//
//   class Fighter : public engine::Component {
//       engine::Connection attack;
//       void OnEnable() override { attack = input->OnAttackPressed.Connect([this](int side) { Strike(side); }); }
//       void OnDisable() override { attack.Disconnect(); }
//   };
//
// The source may go first: the connection watches it through a weak token and then does nothing.
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Connection {
public:
    Connection() = default;
    // `source` stays alive exactly as long as whatever holds the listener; `disconnect` removes it.
    Connection(std::weak_ptr<const void> watched, std::function<void()> remove)
        : source(std::move(watched)), disconnect(std::move(remove)) {}
    ~Connection() { Disconnect(); }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept
        : source(std::move(other.source)), disconnect(std::exchange(other.disconnect, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            source = std::move(other.source);
            disconnect = std::exchange(other.disconnect, nullptr);
        }
        return *this;
    }

    // Removes the listener now (nothing if already removed or the source is gone).
    void Disconnect() {
        auto call = std::exchange(disconnect, nullptr);
        if (call && !source.expired()) call();
        source.reset();
    }
    bool Connected() const { return disconnect && !source.expired(); }

private:
    std::weak_ptr<const void> source;
    std::function<void()> disconnect;
};

} // namespace engine
