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
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

class Component;
class Drawable;
class Window;

class RenderSystem {
public:
    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Drawable does this itself in OnEnable / OnDisable; registering twice is harmless.
    void Register(Drawable* drawable);
    void Unregister(Drawable* drawable);
    int DrawableCount() const { return static_cast<int>(drawables.size()); }

    // A colour laid over the whole world after it is drawn (alpha 0: none).
    void SetOverlayColor(Color color) { overlayColor = color; }
    Color OverlayColor() const { return overlayColor; }

    // A run that will never build a frame (headless with no screenshot) says so: drawables that
    // are only looked at, such as particles, then only note the time that passed and catch up
    // if a frame is built after all.
    void SetNothingDrawn(bool on) { nothingDrawn = on; }
    bool NothingDrawn() const { return nothingDrawn; }

    // The ambient light and fog of lit batches, copied into each frame's view.
    Lighting& Environment() { return lighting; }
    const Lighting& Environment() const { return lighting; }

    // Screen-space drawing after the overlay, called each rendered frame (the user interface
    // adds itself here).
    using ScreenPass = std::function<void(DrawList&)>;
    int AddScreenPass(ScreenPass pass);
    void RemoveScreenPass(int id);

    // Collects this frame's draw list for a target of the given size in pixels: the view from
    // Camera::main (none, or not active and enabled: no world and a black background), every
    // live drawable's Submit in scene order (skipping destroyed ones), the
    // overlay, then each screen pass in the order added. Screen batches are written in
    // Screen::Width x Height pixels; a target of another size gets them scaled.
    void BuildFrame(DrawList& list, int width, int height);

    // The window to present to (borrowed; nullptr when headless).
    void AttachWindow(Window* target) { window = target; }
    Window* AttachedWindow() const { return window; }
    // Step 9 of the frame: draw to the window, if attached.
    void Present();
    // Builds the next frame's draw list (and paints its new pictures) now, for a target of this
    // size: the next Present draws it if the window has that logical size.
    void PrepareAhead(int width, int height);
    // Renders one frame offscreen at this size and writes it as PNG. False (logged) on failure.
    bool RenderToPng(const std::filesystem::path& file, int width, int height);
    // Renders one frame offscreen into pixels laid out like Texture's (0xRRGGBBAA, rows from
    // the top); empty (logged) on failure. Sizes from 1 to 8192 pixels per side.
    std::vector<std::uint32_t> RenderToPixels(int width, int height);

    // Batches drawn in the last rendered frame (world and screen).
    int DrawnBatchCount() const { return lastBatchCount; }
    // The draw list of the last rendered frame.
    const DrawList& LastFrame() const { return frame; }

private:
    // This frame's draw list, and its pictures painted that were never drawn before.
    void PrepareFrame(int width, int height);
    struct Offscreen;
    // Draws this frame into the offscreen surface; nullptr (logged) on failure.
    Offscreen* RenderOffscreen(int width, int height);

    // Keyed by the Component base, which is what the scene's order lists.
    std::unordered_map<const Component*, Drawable*> registered;
    std::vector<Drawable*> ordered; // scratch for BuildFrame
    std::unique_ptr<Offscreen> offscreen;
    std::vector<Drawable*> drawables;
    std::vector<std::pair<int, ScreenPass>> screenPasses;
    int nextPassId = 1;
    Color overlayColor = Color::Clear();
    bool nothingDrawn = false;
    Lighting lighting;
    Window* window = nullptr;
    int lastBatchCount = 0;
    int preparedWidth = 0; // of the frame PrepareAhead built; 0: none
    int preparedHeight = 0;
    DrawList frame;
};

} // namespace engine
