#include "engine/ui/UiComponent.h"

#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
std::unordered_map<const UiComponent*, std::uint64_t>& LiveComponents() {
    static std::unordered_map<const UiComponent*, std::uint64_t> live;
    return live;
}
std::uint64_t nextSerial = 1;
} // namespace

UiComponent::UiComponent(unsigned kindFlags) : kind(kindFlags), serial(nextSerial++) { LiveComponents()[this] = serial; }

UiComponent::~UiComponent() { LiveComponents().erase(this); }

RectTransform* UiComponent::Rect() const { return Object().GetComponent<RectTransform>(); }

UiComponent* UiComponent::Ref::Get() const {
    if (!component) return nullptr;
    const auto& live = LiveComponents();
    auto it = live.find(component);
    if (it == live.end() || it->second != serial || component->IsDestroyed()) return nullptr;
    return component;
}

} // namespace engine
