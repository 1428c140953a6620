/*
 * Stores the kind flags, points asUi at the component, and looks up the rect transform on every
 * call.
 */
#include "engine/ui/UiComponent.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
UiComponent::UiComponent(unsigned kindFlags) : kind(kindFlags) { asUi = this; }

UiComponent::~UiComponent() = default;

RectTransform* UiComponent::Rect() const { return Object().GetComponent<RectTransform>(); }

} // namespace engine
