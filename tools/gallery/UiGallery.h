#pragma once
// A screen with every user-interface widget, for looking at them (`--ui-gallery`) and for the
// screenshot that shows text in each script. Builds into an empty scene.
namespace engine {

class Scene;

void BuildUiGallery(Scene& scene);

} // namespace engine
