#pragma once
// Draws the scene. Each rendered frame: clear to the main camera's background colour, world
// drawables through the camera in depth and sorting order, the full-screen overlay colour, then
// screen-space batches (the user interface) in the order they were added.
//
// Draws either to the window (Present) or to an offscreen surface saved as PNG (RenderToPng),
// which works without any display. Both use SDL's 2D renderer with triangle geometry.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

class Drawable;
class Window;

class RenderSystem {
public:
    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void Register(Drawable* drawable);
    void Unregister(Drawable* drawable);

    // A colour laid over the whole world after it is drawn (alpha 0: none).
    void SetOverlayColor(Color color) { overlayColor = color; }
    Color OverlayColor() const { return overlayColor; }

    // Screen-space drawing after the overlay, called each rendered frame (the user interface
    // adds itself here).
    using ScreenPass = std::function<void(DrawList&)>;
    int AddScreenPass(ScreenPass pass);
    void RemoveScreenPass(int id);

    // Collects this frame's draw list for a target of the given size in pixels.
    void BuildFrame(DrawList& list, int width, int height);

    // The window to present to (borrowed; nullptr when headless).
    void AttachWindow(Window* target) { window = target; }
    // Step 9 of the frame: draw to the window, if attached.
    void Present();
    // Renders one frame offscreen at this size and writes it as PNG. False (logged) on failure.
    bool RenderToPng(const std::filesystem::path& file, int width, int height);
    // Renders one frame offscreen into RGBA8 pixels (rows from the top).
    std::vector<std::uint32_t> RenderToPixels(int width, int height);

    int DrawnBatchCount() const { return lastBatchCount; }

private:
    std::vector<Drawable*> drawables;
    std::vector<std::pair<int, ScreenPass>> screenPasses;
    int nextPassId = 1;
    Color overlayColor = Color::Clear();
    Window* window = nullptr;
    int lastBatchCount = 0;
    DrawList frame;
};

} // namespace engine
