#pragma once
// Internal to the engine: draws a DrawList with an SDL_Renderer, and the RAII handles for SDL.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Blur.h"

namespace engine {

class DrawList;
struct DrawBatch;
class Texture;

struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;

// One per SDL_Renderer, which it borrows and which must outlive it: the uploaded textures
// belong to that renderer.
class SdlBackend {
public:
    explicit SdlBackend(SDL_Renderer* target);
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Clears and draws the whole list for a target of width x height pixels (the renderer's
    // logical size); does not present. Returns the number of batches drawn.
    int Draw(const DrawList& list, int width, int height, Color clearColor);

    std::size_t CachedTextureCount() const { return cache.size(); }

private:
    struct CachedTexture {
        std::weak_ptr<Texture> source;
        std::uint32_t revision = 0;
        SdlTexturePtr handle; // null when the upload failed: not retried until the pixels change
    };

    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture);
    // Reads back what is drawn so far, blurs it and draws it over the whole target.
    bool BlurSoFar(float size, int width, int height);
    void DropDeadTextures();
    // Adds the scratch vertices and indices to the pending run of geometry, which is drawn in
    // one call while the texture and blending stay the same: a frame has hundreds of small
    // batches (stars, lamps, props), and each call costs far more than its triangles.
    // True when the batch had triangles to draw.
    bool Submit(const DrawBatch& batch, SDL_Texture* texture);
    // Draws the pending run (when the texture or blending changes, and at the end of a pass).
    void Flush();
    void SetBlend(SDL_Texture* texture, bool additive);

    SDL_Renderer* renderer;
    std::unordered_map<std::uint64_t, CachedTexture> cache;
    std::vector<SDL_Vertex> vertices; // scratch, reused between batches
    std::vector<int> indices;
    std::vector<std::uint8_t> clipped;
    std::vector<SDL_Vertex> runVertices; // the pending run
    std::vector<int> runIndices;
    SDL_Texture* runTexture = nullptr;
    bool runAdditive = false;
    std::vector<std::uint32_t> readBack; // blur scratch
    SdlTexturePtr blurTexture;
    int blurWidth = 0, blurHeight = 0;
    int framesSinceSweep = 0;
    bool reportedBadIndices = false;
    bool reportedBlurFailure = false;
    BlurredPicture blurred;
};

} // namespace engine
