/*
 * Collects what the registered drawables and screen passes want drawn into one DrawList and has it
 * drawn to the attached window or to an offscreen surface. Both ways go through PrepareFrame,
 * which builds the list and then paints its new textures, and both store the batch count
 * afterwards. Drawables are borrowed: each holds a pointer back to the system it is registered
 * with, and the two sides are changed together. PrepareAhead does the building early, so that the
 * following Present only has to draw.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Png.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// Limits the memory one offscreen request can take: at 4 bytes a pixel, the largest surface is 256
// MB.
constexpr int MaxOffscreenSide = 8192;
constexpr unsigned MaxPaintThreads = 4;

// Paints the frame's pictures that were never drawn before, on a few threads, before the backend
// uploads them one by one: the first frame shows dozens (2.4 ms on one thread), as does the item
// menu when it first opens. Each texture is painted by one thread; the painters are pure.
void PaintNewPictures(const DrawList& list) {
    // Plain pointers are enough here, because the draw list keeps the textures alive until this
    // function returns.
    std::vector<const Texture*> pending;
    for (const auto* batches : {&list.World(), &list.Screen()})
        for (const DrawBatch& batch : *batches)
            if (batch.texture && !batch.texture->Painted()) pending.push_back(batch.texture.get());
    // Sorting by address puts repeats side by side for unique. Several batches often share a
    // texture, and without this two threads could paint the same one at once.
    std::sort(pending.begin(), pending.end());
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
    if (pending.size() < 2) return; // the backend paints a lone one itself
    // Largest first, so no thread starts a big one last.
    std::stable_sort(pending.begin(), pending.end(), [](const Texture* a, const Texture* b) {
        // Widened before multiplying, so the area of a very large texture cannot overflow int.
        return static_cast<long long>(a->Width()) * a->Height() > static_cast<long long>(b->Width()) * b->Height();
    });
    std::atomic<std::size_t> next{0};
    const auto paint = [&pending, &next] {
        // Each fetch of the counter hands out an index once, so no two threads get the same
        // texture. Pixels is called for its side effect of painting; the result is not needed.
        for (std::size_t i = next++; i < pending.size(); i = next++) pending[i]->Pixels();
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The calling thread paints too, hence the minus one: 10 pictures on 8 cores give 3 helpers.
    // hardware_concurrency may return 0 when it does not know, which the line above turns into 1.
    const std::size_t helpers = std::min<std::size_t>({pending.size(), cores, MaxPaintThreads}) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(paint);
    paint();
    // The threads use pending and next by reference, so they must end before this function does.
    for (std::thread& thread : threads) thread.join();
}

} // namespace

struct RenderSystem::Offscreen {
    // Members are destroyed in reverse order, which is what SDL needs: the backend with its
    // textures goes first, then the renderer, then the surface it draws on.
    SdlSurfacePtr surface;
    SdlRendererPtr renderer;
    std::unique_ptr<SdlBackend> backend;
    int width = 0;
    int height = 0;
};

RenderSystem::RenderSystem() {
    // Read by SDL when textures are created; linear filtering keeps scaled pictures smooth.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

RenderSystem::~RenderSystem() {
    // A drawable may outlive this system; clearing its pointer keeps it from unregistering with a
    // dead object later.
    for (Drawable* d : drawables) d->registeredWith = nullptr;
}

void RenderSystem::Register(Drawable* drawable) {
    if (!drawable || drawable->registeredWith == this) return;
    // A drawable belongs to one system at a time, so it leaves the former one before joining this.
    if (drawable->registeredWith) drawable->registeredWith->Unregister(drawable);
    drawable->registeredWith = this;
    drawables.push_back(drawable);
    registered.emplace(static_cast<const Component*>(drawable), drawable);
}

void RenderSystem::Unregister(Drawable* drawable) {
    if (!drawable || drawable->registeredWith != this) return;
    drawable->registeredWith = nullptr;
    drawables.erase(std::remove(drawables.begin(), drawables.end(), drawable), drawables.end());
    registered.erase(static_cast<const Component*>(drawable));
}

int RenderSystem::AddScreenPass(ScreenPass pass) {
    // Ids rise and are not reused, so removing a pass twice cannot take out a newer one.
    const int id = nextPassId++;
    screenPasses.emplace_back(id, std::move(pass));
    return id;
}

void RenderSystem::RemoveScreenPass(int id) {
    screenPasses.erase(std::remove_if(screenPasses.begin(), screenPasses.end(),
                                      [id](const auto& entry) { return entry.first == id; }),
                       screenPasses.end());
}

void RenderSystem::BuildFrame(DrawList& list, int width, int height) {
    list.Clear();
    FrameView& view = list.view;
    // Starting from a fresh view means that without an active camera no camera data is left over
    // from the previous frame.
    view = FrameView{};
    view.overlay = overlayColor;
    view.lighting = lighting;
    view.screenSize = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    view.targetSize = {static_cast<float>(width), static_cast<float>(height)};

    const Camera* camera = Camera::main;
    if (camera && camera->IsActiveAndEnabled()) {
        view.hasCamera = true;
        view.cameraPosition = camera->Object().Position();
        view.fieldOfView = camera->fieldOfView;
        view.nearClip = camera->nearClip;
        view.background = camera->backgroundColor;

        if (!drawables.empty()) {
            // Scene order, not registration order: a child drawn after its parent, and the
            // scene builder's order decides ties.
            ordered.clear();
            // Collected in full before the first Submit, since a Submit that registers or
            // unregisters drawables would change the containers being walked.
            for (Component* c : drawables.front()->GetScene().ComponentsInOrder()) {
                if (c->IsDestroyed()) continue;
                if (auto it = registered.find(c); it != registered.end()) ordered.push_back(it->second);
            }
            // Checked again here because the Submit of an earlier drawable may have unregistered
            // this one.
            for (Drawable* d : ordered)
                if (d->registeredWith == this) d->Submit(list, *camera);
        }
    }

    // A copy: a pass may add or remove passes while it runs.
    const auto passes = screenPasses;
    for (const auto& entry : passes) entry.second(list);
}

void RenderSystem::PrepareFrame(int width, int height) {
    BuildFrame(frame, width, height);
    PaintNewPictures(frame);
}

void RenderSystem::PrepareAhead(int width, int height) {
    PrepareFrame(width, height);
    preparedWidth = width;
    preparedHeight = height;
}

void RenderSystem::Present() {
    const bool prepared = window && preparedWidth == window->LogicalWidth() && preparedHeight == window->LogicalHeight();
    // Cleared even when unused, so a prepared frame is shown at most once and the next Present
    // builds afresh.
    preparedWidth = preparedHeight = 0;
    if (!window) return;
    if (!prepared) PrepareFrame(window->LogicalWidth(), window->LogicalHeight());
    window->Present(frame, frame.view.background);
    lastBatchCount = window->DrawnBatchCount();
}

// The result stays owned by this object and lasts until a request for another size replaces it.
// Repeated requests for one size reuse the surface, the renderer and the backend's uploaded
// textures.
RenderSystem::Offscreen* RenderSystem::RenderOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > MaxOffscreenSide || height > MaxOffscreenSide) {
        Log::Error("[Render] offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is out of range");
        return nullptr;
    }
    if (!offscreen || offscreen->width != width || offscreen->height != height) {
        // The renderer (and the textures it holds) belongs to the surface, so both are replaced.
        auto fresh = std::make_unique<Offscreen>();
        fresh->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888));
        if (fresh->surface) fresh->renderer.reset(SDL_CreateSoftwareRenderer(fresh->surface.get()));
        if (!fresh->renderer) {
            Log::Error(std::string("[Render] cannot make an offscreen renderer: ") + SDL_GetError());
            offscreen.reset();
            return nullptr;
        }
        fresh->backend = std::make_unique<SdlBackend>(fresh->renderer.get());
        fresh->width = width;
        fresh->height = height;
        offscreen.reset();
        offscreen = std::move(fresh);
    }
    PrepareFrame(width, height);
    lastBatchCount = offscreen->backend->Draw(frame, width, height, frame.view.background);
    // SDL queues its drawing commands; without the flush the surface could still lack some of them
    // when its pixels are read directly.
    SDL_RenderFlush(offscreen->renderer.get());
    return offscreen.get();
}

std::vector<std::uint32_t> RenderSystem::RenderToPixels(int width, int height) {
    Offscreen* target = RenderOffscreen(width, height);
    if (!target) return {};
    SDL_Surface* surface = target->surface.get();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SDL_LockSurface(surface);
    // Row by row, because the surface may pad its rows while the vector does not.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width,
                    static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    static_cast<std::size_t>(width) * 4);
    SDL_UnlockSurface(surface);
    return pixels;
}

bool RenderSystem::RenderToPng(const std::filesystem::path& file, int width, int height) {
    Offscreen* target = RenderOffscreen(width, height);
    return target && Png::Save(file, target->surface.get());
}

} // namespace engine
