#pragma once
// Internal to the engine: draws a DrawList with an SDL_Renderer, and the RAII handles for SDL.
//
// A software rasteriser pays for every pixel of every layer, so the world is drawn with less
// overdraw than the list asks for, and the same pixels: batches that are untextured and of full
// alpha are drawn without blending, and rows that an opaque rectangle across the whole target
// covers (the ground bands in front of the sky and the hills) are cut out of the farther
// batches with the scissor.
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
    // How pixels go to the GPU: Best takes our 0xRRGGBBAA words as they are where the renderer
    // supports that layout, and byte-swapped to ABGR8888 where it does not (OpenGL, OpenGL ES);
    // Swapped always swaps (so tests can draw that path on the software renderer).
    enum class UploadLayout : std::uint8_t { Best, Swapped };
    explicit SdlBackend(SDL_Renderer* target, UploadLayout layout = UploadLayout::Best);
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Clears and draws the whole list for a target of width x height pixels (the renderer's
    // logical size); does not present. Returns the number of batches drawn.
    int Draw(const DrawList& list, int width, int height, Color clearColor);

    std::size_t CachedTextureCount() const { return cache.size(); }

    // Rows of the target (y down, in pixels) that opaque layers drawn later cover.
    struct CoveredRows {
        float top, bottom;
    };

private:
    struct CachedTexture {
        std::weak_ptr<Texture> source;
        std::uint32_t revision = 0;
        SdlTexturePtr handle; // null when the upload failed: not retried until the pixels change
    };

    // How a run of geometry is blended. Opaque is the usual blend for a batch that is untextured
    // and of full alpha everywhere, drawn with blending off: the same pixels, but the
    // rasteriser need not read what is under them.
    enum class Blending : std::uint8_t { Blend, Add, Opaque };

    // Rows of the target a run is drawn in (the scissor); off: all of it.
    struct Scissor {
        int top = 0, bottom = 0;
        bool on = false;
        bool operator==(const Scissor& o) const { return on == o.on && (!on || (top == o.top && bottom == o.bottom)); }
    };
    // A projected world batch, waiting for the rows in front of it to be known.
    struct WorldBatch {
        std::size_t firstVertex, vertexCount, firstIndex, indexCount; // in worldVertices / worldIndices
        float left, right, low, high; // what it reaches on the target
        SDL_Texture* texture;
        const Texture* source; // of the texture (nullptr without one)
        Blending blending;
        std::size_t covered; // index into coverSets
    };

    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture);
    // Sends a rectangle of the texture's pixels (rows `pitch` words apart) to the GPU texture in
    // the upload layout.
    bool SendPixels(SDL_Texture* handle, const SDL_Rect* rect, const std::uint32_t* first, int width, int height, int pitch);
    // Reads back what is drawn so far, blurs it and draws it over the whole target.
    bool BlurSoFar(float size, int width, int height);
    void DropDeadTextures();
    // Adds a batch's vertices and indices to the pending run of geometry, which is drawn in
    // one call while the texture, blending and scissor stay the same: a frame has hundreds of
    // small batches (stars, lamps, props), and each call costs far more than its triangles.
    // True when the batch had triangles to draw.
    bool Submit(const SDL_Vertex* batchVertices, std::size_t vertexCount, const int* batchIndices,
                std::size_t indexCount, SDL_Texture* texture, Blending blending, Scissor scissor);
    // Submit, less the sampling where it changes nothing: triangles of a textured batch that
    // take one point of the texture, opaque white all round it (the solid shapes of the
    // interface on the glyph atlas), are drawn untextured with their own colours. The runs
    // keep the triangles' order.
    bool SubmitBatch(const SDL_Vertex* batchVertices, std::size_t vertexCount, const int* batchIndices,
                     std::size_t indexCount, SDL_Texture* texture, const Texture* source, Blending blending,
                     Scissor scissor);
    static bool SolidWhiteAt(const Texture& texture, SDL_FPoint uv);
    Blending BlendingOf(const DrawBatch& batch, SDL_Texture* texture, const std::vector<SDL_Vertex>& projected) const;
    // Full-width opaque rectangles of a projected batch (pairs of triangles), added to `rows`.
    void FindCoveringRows(const WorldBatch& batch, float width, std::vector<CoveredRows>& rows) const;
    // The runs of whole rows between `covered` that a batch reaching rows low to high is seen
    // in; empty when it is hidden. One open scissor when it reaches no row of the target.
    void VisibleRows(const std::vector<CoveredRows>& covered, float low, float high, int height,
                     std::vector<Scissor>& out) const;
    // Draws the pending run (when the texture, blending or scissor changes, and at the end of a
    // pass).
    void Flush();
    void SetBlend(SDL_Texture* texture, Blending blending);

    SDL_Renderer* renderer;
    std::unordered_map<std::uint64_t, CachedTexture> cache;
    // Our pixels are 0xRRGGBBAA words. GPU renderers do not take that layout, and SDL would convert
    // every upload on its slow generic path (2.5 times the whole upload's time under Mesa's
    // software OpenGL): the words go byte-swapped instead, as ABGR8888, which is GL's own
    // RGBA-bytes layout.
    std::uint32_t uploadFormat = SDL_PIXELFORMAT_RGBA8888;
    bool swapOnUpload = false;
    std::vector<std::uint32_t> swapped; // scratch for byte-swapped uploads, a band of rows
    std::vector<SDL_Vertex> vertices; // scratch, reused between batches
    std::vector<int> indices;
    std::vector<std::uint8_t> clipped;
    std::vector<SDL_Vertex> runVertices; // the pending run
    std::vector<int> runIndices;
    SDL_Texture* runTexture = nullptr;
    Blending runBlending = Blending::Blend;
    std::vector<SDL_Vertex> worldVertices; // this frame's projected world batches
    std::vector<int> worldIndices;
    std::vector<WorldBatch> worldBatches;
    std::vector<std::vector<CoveredRows>> coverSets; // [0] is empty: nothing in front
    std::size_t coverSetCount = 0;                   // in use this frame
    std::vector<CoveredRows> covering;               // scratch
    std::vector<Scissor> openRows;                   // scratch
    std::vector<int> reaching;                       // scratch: the triangles a piece draws
    Scissor runScissor, appliedScissor;
    int targetWidth = 0;
    std::vector<std::uint32_t> readBack; // blur scratch
    SdlTexturePtr blurTexture;
    int blurWidth = 0, blurHeight = 0;
    int framesSinceSweep = 0;
    bool reportedBadIndices = false;
    bool reportedBlurFailure = false;
    BlurredPicture blurred;
};

} // namespace engine
