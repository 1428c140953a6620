/*
 * Plays a skeletal animation inside the interface. Awake loads the library and creates the
 * skeleton and animation state together or not at all, which is why later methods test just one of
 * them before using both. Update advances the pose each frame, and Populate turns the current pose
 * into batches for the mesh.
 */
#include "engine/ui/UiFigure.h"

#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiDraw.h"

namespace engine {

UiFigure::UiFigure() { raycastTarget = false; }
// Defined here because the unique_ptr members need the complete Skeleton and AnimationState types,
// which the header only declares.
UiFigure::~UiFigure() = default;

void UiFigure::Awake() {
    if (animationPath.empty()) return;
    auto library = AnimationLibrary::Load(animationPath);
    if (!library || !library->skeleton) return;
    skeleton = std::make_unique<Skeleton>(library->skeleton);
    // Must follow the skeleton's creation, since the move empties library.
    state = std::make_unique<AnimationState>(std::move(library));
    if (!startAnimation.empty()) state->SetAnimation(0, startAnimation, startLoop);
    // Poses the skeleton right away, so it can be drawn before the first Update.
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
}

void UiFigure::SetAnimation(std::string_view name, bool loop) {
    if (state) state->SetAnimation(0, name, loop);
}

std::string_view UiFigure::CurrentAnimation() const { return state ? state->CurrentName(0) : std::string_view(); }

void UiFigure::Update() {
    if (!state) return;
    state->Update(Time::UnscaledDeltaTime());
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
}

void UiFigure::Populate(UiMesh& mesh, const UiNode& node) {
    if (!skeleton) return;
    const Affine2& a = node.toScreen;
    // Skeleton metres to canvas units, then the rect's own map to screen pixels.
    Matrix4 toScreen;
    // Only the linear part is scaled; tx and ty are already screen pixels. At 60 units per metre
    // and a canvas scale of 1.5, one metre covers 90 pixels.
    toScreen.m[0][0] = a.a * unitsPerMeter;
    toScreen.m[1][0] = a.b * unitsPerMeter;
    toScreen.m[0][1] = a.c * unitsPerMeter;
    toScreen.m[1][1] = a.d * unitsPerMeter;
    toScreen.m[0][3] = a.tx;
    toScreen.m[1][3] = a.ty;
    SkeletonDrawSettings settings;
    settings.toTarget = toScreen;
    settings.tint = DrawColor(node);
    std::vector<DrawBatch> batches;
    BuildSkeletonBatches(*skeleton, settings, batches);
    for (DrawBatch& batch : batches) mesh.AddBatch(std::move(batch));
}

} // namespace engine
