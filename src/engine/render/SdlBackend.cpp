/*
 * Turns a DrawList into SDL triangle geometry on one renderer. Draw clears the target, projects
 * and lights the world batches, finds from near to far which rows opaque bands hide, draws the
 * batches far to near through the openings, then adds the overlay colour and the screen batches.
 * Triangles pass through SubmitBatch and Submit into a pending run, which Flush hands to SDL when
 * texture, blending or scissor changes; code that uses the renderer directly between batches must
 * therefore Flush first. Textures are uploaded on demand and cached by id and revision.
 */
#include "engine/render/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Projection.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Counted in calls to Draw, so the cache is not searched for dead textures in each frame.
constexpr int SweepInterval = 60;
constexpr std::uint32_t BlurLayout = SDL_PIXELFORMAT_ARGB8888;
// Pixels byte-swapped for one upload call at most: 64 KB of scratch.
constexpr int SwapBandWords = 16384;
// How far inside a covering layer's edge a farther batch is left out: the two overlap by a
// pixel, so rounding in the rasteriser can never open a gap between them.
constexpr float CoverMargin = 1.0f;

// Adds rows to a sorted set of rows that are apart, joining those that overlap or touch.
void AddRows(std::vector<SdlBackend::CoveredRows>& set, SdlBackend::CoveredRows rows) {
    // With the rows sorted by top, one pass joins them all. The set 10-20 and 30-40 with 18-30
    // added becomes the single entry 10-40, since touching ends count as joined. VisibleRows
    // relies on the entries being in order and apart.
    set.push_back(rows);
    std::sort(set.begin(), set.end(), [](const auto& a, const auto& b) { return a.top < b.top; });
    std::size_t kept = 0;
    for (std::size_t i = 1; i < set.size(); ++i) {
        if (set[i].top <= set[kept].bottom)
            set[kept].bottom = std::max(set[kept].bottom, set[i].bottom);
        else
            set[++kept] = set[i];
    }
    set.resize(kept + 1);
}

} // namespace

SdlBackend::SdlBackend(SDL_Renderer* target, UploadLayout layout) : renderer(target) {
    SDL_RendererInfo info{};
    // If the renderer cannot describe itself, the upload format and the swap flag keep their
    // initial values.
    if (layout == UploadLayout::Best && SDL_GetRendererInfo(renderer, &info) != 0) return;
    const auto takes = [&info](std::uint32_t format) {
        return std::find(info.texture_formats, info.texture_formats + info.num_texture_formats, format) !=
               info.texture_formats + info.num_texture_formats;
    };
    // Swapping is chosen when the caller asks for it, or when the renderer lists ABGR8888 but not
    // RGBA8888. In the second case SDL would otherwise have to convert each upload itself.
    if (layout == UploadLayout::Swapped || (!takes(SDL_PIXELFORMAT_RGBA8888) && takes(SDL_PIXELFORMAT_ABGR8888))) {
        uploadFormat = SDL_PIXELFORMAT_ABGR8888;
        swapOnUpload = true;
    }
}

bool SdlBackend::SendPixels(SDL_Texture* handle, const SDL_Rect* rect, const std::uint32_t* first, int width, int height,
                            int pitch) {
    // The pitch counts pixels, not bytes, and is the full width of the source picture even when
    // only a part of it is sent.
    if (!swapOnUpload) return SDL_UpdateTexture(handle, rect, first, pitch * 4) == 0;
    // In bands of rows, so the scratch stays small (the glyph atlas alone is 2 MB).
    const SDL_Rect whole = rect ? *rect : SDL_Rect{0, 0, width, height};
    // At least one row goes into a band, however wide. A picture 2048 pixels wide is sent 8 rows
    // at a time; one wider than SwapBandWords goes row by row, and the scratch grows to that
    // width.
    const int bandRows = std::max(1, SwapBandWords / std::max(width, 1));
    swapped.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(std::min(bandRows, height)));
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        std::uint32_t* out = swapped.data();
        for (int y = top; y < top + rows; ++y, out += width) {
            const std::uint32_t* row = first + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
            // Reversing the bytes turns RGBA8888 into ABGR8888: 0x11223344 becomes 0x44332211.
            for (int x = 0; x < width; ++x) out[x] = __builtin_bswap32(row[x]);
        }
        // The band's place is relative to the wanted rectangle, so an edit inside an atlas lands
        // where it belongs. If a band fails, the ones before it have already been sent.
        const SDL_Rect band{whole.x, whole.y + top, width, rows};
        if (SDL_UpdateTexture(handle, &band, swapped.data(), width * 4) != 0) return false;
    }
    return true;
}

// Returns the renderer's copy of a texture, made or refreshed only when the cached revision
// differs. The cache owns the handle, so callers may use it during the frame but must not destroy
// it. A null or empty texture gives nullptr, which the callers treat as untextured.
SDL_Texture* SdlBackend::Upload(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    auto it = cache.find(texture->Id());
    if (it != cache.end() && it->second.revision == texture->Revision()) return it->second.handle.get();
    if (it == cache.end()) it = cache.emplace(texture->Id(), CachedTexture{}).first;
    CachedTexture& entry = it->second;
    // One in-place edit since the copy we hold (new glyphs): send only that rectangle.
    if (Texture::Region region; entry.handle && texture->ChangedSince(entry.revision, region)) {
        // Recorded before the early return, so an edit that touched no pixels is not looked at
        // again for this revision.
        entry.revision = texture->Revision();
        if (region.width <= 0 || region.height <= 0) return entry.handle.get();
        const SDL_Rect rect{region.x, region.y, region.width, region.height};
        // The address of the region's first pixel in the full picture: in a texture 256 wide, a
        // region at x 10, y 3 starts at 3 * 256 + 10 = 778.
        const std::uint32_t* first = texture->Pixels().data() + static_cast<std::size_t>(region.y) * texture->Width() + region.x;
        if (SendPixels(entry.handle.get(), &rect, first, region.width, region.height, texture->Width()))
            return entry.handle.get();
        Log::Error(std::string("[Render] texture upload failed: ") + SDL_GetError());
        entry.handle.reset();
        return nullptr;
    }
    // Held weakly, so the cache does not keep a texture alive; DropDeadTextures sees from this
    // when the entry can go.
    entry.source = texture;
    entry.revision = texture->Revision();
    // Same size: update in place instead of making a new GPU texture.
    int w = 0, h = 0;
    // The size is asked of SDL rather than remembered, and a failed query counts as a mismatch,
    // which leads to a new texture.
    if (!entry.handle || SDL_QueryTexture(entry.handle.get(), nullptr, nullptr, &w, &h) != 0 ||
        w != texture->Width() || h != texture->Height()) {
        entry.handle.reset(SDL_CreateTexture(renderer, uploadFormat, SDL_TEXTUREACCESS_STATIC,
                                             texture->Width(), texture->Height()));
        if (!entry.handle) {
            Log::Error("[Render] cannot create a " + std::to_string(texture->Width()) + "x" +
                       std::to_string(texture->Height()) + " texture: " + SDL_GetError());
            return nullptr;
        }
        // Set once at creation; it stays with the handle through later updates.
        SDL_SetTextureScaleMode(entry.handle.get(), SDL_ScaleModeLinear);
    }
    if (!SendPixels(entry.handle.get(), nullptr, texture->Pixels().data(), texture->Width(), texture->Height(),
                    texture->Width())) {
        Log::Error(std::string("[Render] texture upload failed: ") + SDL_GetError());
        entry.handle.reset();
        return nullptr;
    }
    return entry.handle.get();
}

void SdlBackend::DropDeadTextures() {
    for (auto it = cache.begin(); it != cache.end();) {
        // Erasing the entry also releases its handle. That is harmless to drawing because Draw
        // sweeps before it queues anything, when no pending run names a texture.
        if (it->second.source.expired())
            it = cache.erase(it);
        else
            ++it;
    }
}

void SdlBackend::SetBlend(SDL_Texture* texture, Blending blending) {
    const SDL_BlendMode mode = blending == Blending::Add      ? SDL_BLENDMODE_ADD
                               : blending == Blending::Opaque ? SDL_BLENDMODE_NONE
                                                              : SDL_BLENDMODE_BLEND;
    // SDL takes the blend mode of textured geometry from the texture and that of untextured
    // geometry from the renderer, so the mode has to be set on whichever applies.
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer, mode);
}

SdlBackend::Blending SdlBackend::BlendingOf(const DrawBatch& batch, SDL_Texture* texture,
                                            const std::vector<SDL_Vertex>& projected) const {
    if (batch.additive) return Blending::Add;
    if (texture) return Blending::Blend;
    // A texture may hold transparent texels, so only untextured batches are tested. All vertices
    // must have full alpha, even those no kept triangle uses; this can miss an opaque batch but
    // never takes a see-through one for opaque. The answer matters twice: opaque batches skip
    // blending, and they may hide what lies behind them.
    const bool solid = std::all_of(projected.begin(), projected.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
    return solid ? Blending::Opaque : Blending::Blend;
}

bool SdlBackend::Submit(const SDL_Vertex* batchVertices, std::size_t vertexCount, const int* batchIndices,
                        std::size_t indexCount, SDL_Texture* texture, Blending blending, Scissor scissor) {
    // The result tells the caller whether anything was queued, which is how Draw counts its
    // batches.
    if (indexCount == 0 || vertexCount == 0) return false;
    // The pending run must go out before the three run fields change, because Flush reads them to
    // set up SDL. Batches that agree in all three are merged into one draw call.
    if (!runIndices.empty() && (texture != runTexture || blending != runBlending || !(scissor == runScissor))) Flush();
    runTexture = texture;
    runBlending = blending;
    runScissor = scissor;
    // Indices count from the batch's own first vertex and are shifted to its place in the run:
    // after 4 queued vertices, 0, 1, 2 become 4, 5, 6. The whole vertex array is copied even when
    // only some of it is indexed.
    const int base = static_cast<int>(runVertices.size());
    runVertices.insert(runVertices.end(), batchVertices, batchVertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) runIndices.push_back(base + batchIndices[i]);
    return true;
}

// Tells whether sampling the texture at this one point must give opaque white, which leaves a
// vertex colour unchanged when multiplied. Missing or odd-sized pixel data and non-finite
// coordinates answer false, so the texture is then used as usual.
bool SdlBackend::SolidWhiteAt(const Texture& texture, SDL_FPoint uv) {
    const int w = texture.Width(), h = texture.Height();
    const std::vector<std::uint32_t>& pixels = texture.Pixels();
    if (pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return false;
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) return false;
    // The four texels round the point that a linear filter mixes, and the one a nearest
    // sampler takes; edges clamp, as SDL's textures do.
    auto texels = [](float t, int size, int out[3]) {
        // Limited before the conversions to int, which would be undefined for huge coordinates.
        // One texel of slack on each side still lets points past the edge clamp to the edge texel.
        const float f = std::clamp(t * static_cast<float>(size), -1.0f, static_cast<float>(size) + 1.0f);
        // Texel centres lie at half positions. For t 0.5 and size 4, f is 2.0: the filter mixes
        // texels 1 and 2, and the nearest sampler takes 2. For t 0 all three come out as 0.
        const int below = static_cast<int>(std::floor(f - 0.5f));
        out[0] = std::clamp(below, 0, size - 1);
        out[1] = std::clamp(below + 1, 0, size - 1);
        out[2] = std::clamp(static_cast<int>(std::floor(f)), 0, size - 1);
    };
    int xs[3], ys[3];
    texels(uv.x, w, xs);
    texels(uv.y, h, ys);
    // Checks all nine pairings of the rows and columns. That covers the filter's four texels and
    // the nearest one, at the price of sometimes refusing a point that would have done.
    for (int y : ys)
        for (int x : xs)
            if (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] != 0xFFFFFFFFu)
                return false;
    return true;
}

// Splits a textured batch so that triangles sampling a single white spot are drawn without the
// texture. Those can then share a run with untextured neighbours and, with full alpha, skip
// blending. The triangles keep their order, since later ones must still paint over earlier ones.
bool SdlBackend::SubmitBatch(const SDL_Vertex* batchVertices, std::size_t vertexCount, const int* batchIndices,
                             std::size_t indexCount, SDL_Texture* texture, const Texture* source, Blending blending,
                             Scissor scissor) {
    if (!texture || !source) return Submit(batchVertices, vertexCount, batchIndices, indexCount, texture, blending, scissor);
    // NaN compares unequal to everything, so the first candidate is certain to be looked up. After
    // that, the answer is reused while triangles share the same point, as the parts of a plain
    // panel do.
    SDL_FPoint checked{std::nanf(""), std::nanf("")};
    bool checkedWhite = false;
    auto plain = [&](std::size_t t) {
        const SDL_FPoint a = batchVertices[batchIndices[t]].tex_coord;
        const SDL_FPoint b = batchVertices[batchIndices[t + 1]].tex_coord;
        const SDL_FPoint c = batchVertices[batchIndices[t + 2]].tex_coord;
        // Only a triangle whose corners all share one point samples the same spot throughout; any
        // other needs the texture.
        if (a.x != b.x || a.x != c.x || a.y != b.y || a.y != c.y) return false;
        if (a.x != checked.x || a.y != checked.y) {
            checked = a;
            checkedWhite = SolidWhiteAt(*source, a);
        }
        return checkedWhite;
    };
    bool any = false;
    // Runs of triangles in their order, alternately sampled and plain.
    auto send = [&](std::size_t from, std::size_t to, bool isPlain) {
        if (to == from) return;
        if (!isPlain) {
            // Submit stands on the left of the or, so it runs even when an earlier piece was
            // already queued.
            any = Submit(batchVertices, vertexCount, batchIndices + from, to - from, texture, blending, scissor) || any;
            return;
        }
        Blending untextured = blending;
        // Without the texture, full alpha at each corner used makes the piece opaque. Additive
        // pieces keep their mode, since adding is not the same as replacing.
        if (blending == Blending::Blend &&
            std::all_of(batchIndices + from, batchIndices + to, [&](int i) { return batchVertices[i].color.a == 255; }))
            untextured = Blending::Opaque;
        any = Submit(batchVertices, vertexCount, batchIndices + from, to - from, nullptr, untextured, scissor) || any;
    };
    std::size_t runStart = 0;
    bool runPlain = false;
    for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
        const bool isPlain = plain(t);
        if (t == 0) {
            runPlain = isPlain;
        } else if (isPlain != runPlain) {
            send(runStart, t, runPlain);
            runStart = t;
            runPlain = isPlain;
        }
    }
    // Sends the last run, which no change of kind has closed. The remainder is taken off so that
    // one or two stray indices do not form a triangle: 8 indices give 6.
    send(runStart, indexCount - indexCount % 3, runPlain);
    return any;
}

// Finds rectangles in a batch that reach across the whole target and appends their rows. Only the
// height needs recording because the full width is required. The caller passes opaque batches
// only, as anything else would let the farther picture show through.
void SdlBackend::FindCoveringRows(const WorldBatch& batch, float width, std::vector<CoveredRows>& rows) const {
    const SDL_Vertex* v = worldVertices.data() + batch.firstVertex;
    const int* index = worldIndices.data() + batch.firstIndex;
    // A rectangle is two triangles in a row that use its four corners and share a diagonal.
    for (std::size_t t = 0; t + 6 <= batch.indexCount; t += 6) {
        int corners[4];
        int cornerCount = 0;
        // Gathers the distinct vertices of the two triangles. A count of 5 marks too many; with
        // fewer than four the pair is no rectangle either, and both are skipped below.
        for (std::size_t k = 0; k < 6 && cornerCount <= 4; ++k) {
            const int i = index[t + k];
            if (std::find(corners, corners + cornerCount, i) == corners + cornerCount) {
                if (cornerCount == 4) {
                    cornerCount = 5;
                    break;
                }
                corners[cornerCount++] = i;
            }
        }
        if (cornerCount != 4) continue;
        float left = v[corners[0]].position.x, right = left, top = v[corners[0]].position.y, bottom = top;
        for (int i : corners) {
            left = std::min(left, v[i].position.x);
            right = std::max(right, v[i].position.x);
            top = std::min(top, v[i].position.y);
            bottom = std::max(bottom, v[i].position.y);
        }
        // Written as a negated comparison so that NaN heights are refused along with empty ones.
        if (left > 0.0f || right < width || !(bottom > top)) continue;
        // Each corner of the rectangle exactly once.
        int seen = 0;
        for (int i : corners) {
            // Exact comparison is right here, as left, right, top and bottom were copied from
            // these very positions. A tilted or skewed shape has a corner on no side and is
            // refused.
            const bool atLeft = v[i].position.x == left, atRight = v[i].position.x == right;
            const bool atTop = v[i].position.y == top, atBottom = v[i].position.y == bottom;
            if (!(atLeft || atRight) || !(atTop || atBottom)) {
                seen = -1;
                break;
            }
            // One bit for each corner: 1 for top left, 2 for top right, 4 for bottom left, 8 for
            // bottom right. All four together make 0xF.
            seen |= 1 << ((atRight ? 1 : 0) + (atBottom ? 2 : 0));
        }
        if (seen != 0xF) continue;
        // The corner each triangle leaves out; opposite corners, or the two overlap and leave a gap.
        auto missing = [&](std::size_t first) {
            for (int i : corners)
                if (index[first] != i && index[first + 1] != i && index[first + 2] != i) return i;
            return -1;
        };
        // For corners numbered round the rectangle and indices 0, 1, 2, 0, 2, 3, the triangles
        // leave out 3 and 1. These differ in both x and y, so they are opposite and the triangles
        // meet along the diagonal 0-2.
        const int a = missing(t), b = missing(t + 3);
        if (a < 0 || b < 0 || v[a].position.x == v[b].position.x || v[a].position.y == v[b].position.y) continue;
        rows.push_back({top, bottom});
    }
}

// Lists the openings between the covering layers that a batch spanning low to high reaches. An
// empty list means the batch is wholly hidden. The pieces never overlap, so a see-through batch is
// not blended twice on the same row. The covered rows must be sorted and apart.
void SdlBackend::VisibleRows(const std::vector<CoveredRows>& covered, float low, float high, int height,
                             std::vector<Scissor>& out) const {
    out.clear();
    // Whole pixel rows that the covering layers surely paint, less the margin.
    int from = 0;
    const int first = std::clamp(static_cast<int>(std::floor(low)), 0, height);
    const int last = std::clamp(static_cast<int>(std::ceil(high)), 0, height);
    if (first >= last) {
        out.push_back({}); // off the target: left to the rasteriser as it is
        return;
    }
    auto keep = [&](int top, int bottom) {
        // The whole opening is kept rather than trimmed to the batch, so neighbouring batches get
        // equal scissors and can share a run.
        if (top < bottom && top < last && bottom > first) out.push_back({top, bottom, true});
    };
    for (const CoveredRows& r : covered) {
        // The margin and the rounding both shrink the cut. Rows 100.3 to 200.6 hide only pixel
        // rows 102 to 198, so in a target 600 high the openings are 0-102 and 199-600. A batch
        // from 150 to 300 gets just the second, and one from 110 to 190 gets none.
        const int cutTop = std::clamp(static_cast<int>(std::ceil(r.top + CoverMargin)), 0, height);
        const int cutBottom = std::clamp(static_cast<int>(std::floor(r.bottom - CoverMargin)), 0, height);
        // A layer too thin to hide a whole row after the margin leaves the opening undivided.
        if (cutTop >= cutBottom) continue;
        keep(from, cutTop);
        from = std::max(from, cutBottom);
    }
    keep(from, height);
}

void SdlBackend::Flush() {
    if (runIndices.empty()) {
        runVertices.clear();
        return;
    }
    SetBlend(runTexture, runBlending);
    // The clip is a renderer state, so it is changed only when the run's differs from the one last
    // applied.
    if (!(runScissor == appliedScissor)) {
        const SDL_Rect rows{0, runScissor.top, targetWidth, runScissor.bottom - runScissor.top};
        SDL_RenderSetClipRect(renderer, runScissor.on ? &rows : nullptr);
        appliedScissor = runScissor;
    }
    if (SDL_RenderGeometry(renderer, runTexture, runVertices.data(), static_cast<int>(runVertices.size()),
                           runIndices.data(), static_cast<int>(runIndices.size())) != 0)
        Log::Warning(std::string("[Render] geometry rejected: ") + SDL_GetError());
    // Cleared even when SDL refused the geometry, so a bad run is dropped rather than sent again
    // with the next. The vectors keep their memory for later runs.
    runVertices.clear();
    runIndices.clear();
}

// Reads back what has been drawn, blurs it and lays the result over the target. The caller must
// Flush first, or queued batches would be missing from the picture. False means that no blurred
// copy was drawn, and the frame goes on without it.
bool SdlBackend::BlurSoFar(float size, int width, int height) {
    // The renderer may scale a logical size onto more real pixels (the window): read those.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    // A logical width of 800 at scale 1.5 is 1200 real pixels, and the buffer must hold all of
    // them. An empty viewport falls back to the size passed in.
    const int realWidth = viewport.w > 0 ? static_cast<int>(std::lround(viewport.w * scaleX)) : width;
    const int realHeight = viewport.h > 0 ? static_cast<int>(std::lround(viewport.h * scaleY)) : height;
    if (realWidth <= 0 || realHeight <= 0) return false;
    readBack.resize(static_cast<std::size_t>(realWidth) * static_cast<std::size_t>(realHeight));
    SDL_RenderFlush(renderer);
    // Read in OpenGL's own layout (its frame is BGRA, which is ARGB8888 here; RGBA has the
    // driver reorder every pixel). The blur treats the four channels alike, so the picture goes
    // back up in the same layout.
    if (SDL_RenderReadPixels(renderer, nullptr, BlurLayout, readBack.data(), realWidth * 4) != 0) {
        // Reported once only, since the failure would likely come back in each frame that asks for
        // a blur.
        if (!reportedBlurFailure) {
            reportedBlurFailure = true;
            Log::Warning(std::string("[Render] the blur cannot read the frame back: ") + SDL_GetError());
        }
        return false;
    }
    Blur::Apply(readBack.data(), realWidth, realHeight, realWidth, size, blurred);
    for (std::uint32_t& pixel : blurred.pixels) pixel |= 0xFF000000u; // alpha, in ARGB
    // The texture takes the size of the blurred picture, and the final copy stretches it over the
    // target. It is kept while that size holds; a failed creation leaves it null, so the next call
    // tries again.
    if (!blurTexture || blurWidth != blurred.width || blurHeight != blurred.height) {
        blurTexture.reset(SDL_CreateTexture(renderer, BlurLayout, SDL_TEXTUREACCESS_STREAMING,
                                            blurred.width, blurred.height));
        blurWidth = blurred.width;
        blurHeight = blurred.height;
        if (!blurTexture) return false;
        SDL_SetTextureScaleMode(blurTexture.get(), SDL_ScaleModeLinear);
    }
    if (SDL_UpdateTexture(blurTexture.get(), nullptr, blurred.pixels.data(), blurred.width * 4) != 0) return false;
    // The frame so far is opaque; its alpha must not thin the copy laid over it. Laid over
    // fully (sizes from 2 up: the menus), it replaces what is there, so it is drawn without
    // blending: the same pixels, and the rasteriser need not read the whole frame again.
    const std::uint8_t opacity = ToByte(Blur::OpacityFor(size));
    SDL_SetTextureBlendMode(blurTexture.get(), opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(blurTexture.get(), opacity);
    return SDL_RenderCopy(renderer, blurTexture.get(), nullptr, nullptr) == 0;
}

// Draws one frame and returns how many batches queued something, each blur that succeeded counting
// as one. A batch split into several pieces still counts once. Presenting or flushing the renderer
// is left to the caller.
int SdlBackend::Draw(const DrawList& list, int width, int height, Color clearColor) {
    if (++framesSinceSweep >= SweepInterval) {
        framesSinceSweep = 0;
        DropDeadTextures();
    }
    // Flush needs this for the width of its clip rectangle.
    targetWidth = width;
    const SDL_Color clear = ToSdl(clearColor);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // Alpha is forced to full, so the frame starts opaque whatever the clear colour holds.
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer);

    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    int drawn = 0;

    // Copies a batch's triangles into the scratch index list, skipping any that point past the
    // vertices, touch a vertex marked in `clipped`, or are transparent at every corner. Reads
    // the batch's scratch vertices, so they are made first.
    auto collectIndices = [this](const DrawBatch& batch, bool useClip) {
        indices.clear();
        const std::size_t count = batch.vertices.size();
        auto keep = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            // Tested before the vertices are read below, since a bad index would reach past the
            // scratch arrays. The warning is given once, while the skipping goes on.
            if (a >= count || b >= count || c >= count) {
                if (!reportedBadIndices) {
                    reportedBadIndices = true;
                    Log::Warning("[Render] a batch has indices past its vertices; those triangles are skipped");
                }
                return;
            }
            // A triangle with any corner nearer than the near plane is left out whole, not cut.
            // For screen batches the marks must not be read, because they still belong to the last
            // world batch.
            if (useClip && (clipped[a] || clipped[b] || clipped[c])) return;
            // Wholly transparent: blended or added, it leaves every pixel as it was.
            if (vertices[a].color.a == 0 && vertices[b].color.a == 0 && vertices[c].color.a == 0) return;
            indices.push_back(static_cast<int>(a));
            indices.push_back(static_cast<int>(b));
            indices.push_back(static_cast<int>(c));
        };
        if (batch.indices.empty()) {
            // Without indices, each three vertices in turn make a triangle: 7 vertices give two,
            // and the last is ignored.
            for (std::size_t i = 0; i + 2 < count; i += 3)
                keep(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(i + 2));
        } else {
            for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3)
                keep(batch.indices[i], batch.indices[i + 1], batch.indices[i + 2]);
        }
    };

    if (list.view.hasCamera) {
        const Projection projection = Projection::For(list.view.cameraPosition, list.view.fieldOfView, w, h);
        // Kept above zero even if the camera asks for less, because projecting divides by the
        // distance: points at the eye have no place on the screen, and those behind it would
        // appear mirrored.
        const float nearClip = std::max(list.view.nearClip, 1e-4f);
        const Lighting& lighting = list.view.lighting;
        const float fogPerUnit = lighting.fog ? std::max(lighting.fogDensity, 0.0f) * lighting.fogScale : 0.0f;
        const float hazeSpan = lighting.skyHazeTo - lighting.skyHazeFrom;
        // The haze grows evenly between the two densities. With a density of 0.03 between 0.01 and
        // 0.05 and a maximum of 0.8, it is 0.5 * 0.8 = 0.4. The span is checked first to avoid
        // dividing by zero.
        const float skyHaze =
            lighting.fog && hazeSpan > 0.0f
                ? std::clamp((lighting.fogDensity - lighting.skyHazeFrom) / hazeSpan, 0.0f, 1.0f) * lighting.skyHazeMax
                : 0.0f;
        auto Haze = [&lighting, skyHaze](Color c) {
            return Color{c.r + (lighting.fogColor.r - c.r) * skyHaze, c.g + (lighting.fogColor.g - c.g) * skyHaze,
                         c.b + (lighting.fogColor.b - c.b) * skyHaze, c.a};
        };
        // Ambient tint, then fog by the vertex's distance; alpha is kept.
        auto Light = [&lighting, fogPerUnit](Color c, float distance) {
            Color out{c.r * lighting.ambientLight.r, c.g * lighting.ambientLight.g, c.b * lighting.ambientLight.b, c.a};
            if (fogPerUnit > 0.0f && distance > 0.0f) {
                // The share of fog rises with distance but never passes 1: at 0.1 per unit, a
                // vertex 10 units away is about 63 percent fog colour.
                const float f = 1.0f - std::exp(-fogPerUnit * distance);
                out.r += (lighting.fogColor.r - out.r) * f;
                out.g += (lighting.fogColor.g - out.g) * f;
                out.b += (lighting.fogColor.b - out.b) * f;
            }
            return out;
        };
        // Projected first, then drawn far to near: what is in front of each batch must be known
        // before it is drawn.
        worldVertices.clear();
        // Emptied together, because the batch records hold offsets into the other two. Offsets are
        // used since the vectors may move as they grow.
        worldIndices.clear();
        worldBatches.clear();
        for (const DrawBatch* batch : list.SortedWorld()) {
            vertices.resize(batch->vertices.size());
            clipped.resize(batch->vertices.size());
            bool anyClipped = false;
            const bool lit = batch->lit;
            const bool hazed = batch->sky && skyHaze > 0.0f;
            for (std::size_t i = 0; i < batch->vertices.size(); ++i) {
                const Vertex& v = batch->vertices[i];
                const Vector3 s = projection.ToScreen(v.position);
                clipped[i] = s.z < nearClip;
                anyClipped = anyClipped || clipped[i];
                // The projection has y up from the bottom while SDL counts down from the top,
                // hence the flip. Lighting takes precedence, so a batch that is both lit and sky
                // gets no haze.
                vertices[i] = {{s.x, h - s.y}, ToSdl(lit ? Light(v.color, s.z) : hazed ? Haze(v.color) : v.color), {v.uv.x, v.uv.y}};
            }
            collectIndices(*batch, anyClipped);
            // Left before Upload, so a batch with nothing to show does not cost a texture
            // transfer.
            if (indices.empty() || vertices.empty()) continue;
            SDL_Texture* texture = Upload(batch->texture);
            const Texture* source = texture ? batch->texture.get() : nullptr;
            // The bounds come from the kept indices only. Vertices nearer than the near plane can
            // project to wild positions and would stretch them.
            const SDL_FPoint start = vertices[static_cast<std::size_t>(indices[0])].position;
            float left = start.x, right = start.x, low = start.y, high = start.y;
            for (int i : indices) {
                const SDL_FPoint p = vertices[static_cast<std::size_t>(i)].position;
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
            worldBatches.push_back({worldVertices.size(), vertices.size(), worldIndices.size(), indices.size(), left, right, low, high,
                                    texture, source, BlendingOf(*batch, texture, vertices), 0});
            worldVertices.insert(worldVertices.end(), vertices.begin(), vertices.end());
            worldIndices.insert(worldIndices.end(), indices.begin(), indices.end());
        }
        // Near to far: the rows that opaque full-width rectangles (ground bands, the track bed)
        // cover in front of each batch. The set changes only at such a rectangle.
        coverSetCount = 1;
        // Set 0 is the empty set, for batches with nothing in front. The sets stay allocated
        // between frames, so coverSetCount, not the vector's size, tells how many are in use.
        if (coverSets.empty()) coverSets.emplace_back();
        coverSets[0].clear();
        for (std::size_t i = worldBatches.size(); i-- > 0;) {
            WorldBatch& batch = worldBatches[i];
            // Assigned before the batch's own rectangles are added, so a band never hides itself,
            // only what is farther away.
            batch.covered = coverSetCount - 1;
            if (batch.blending != Blending::Opaque) continue;
            covering.clear();
            FindCoveringRows(batch, w, covering);
            if (covering.empty()) continue;
            // Grown before the reference below is taken, since adding an element may move the
            // sets.
            if (coverSets.size() <= coverSetCount) coverSets.emplace_back();
            std::vector<CoveredRows>& next = coverSets[coverSetCount];
            // Starts from everything nearer. Earlier sets must stay unchanged because nearer
            // batches still refer to them.
            next = coverSets[coverSetCount - 1];
            for (const CoveredRows& rows : covering) AddRows(next, rows);
            ++coverSetCount;
        }
        // A batch is drawn once for each run of rows left open between the covering layers
        // that it reaches (through the scissor, so its pixels there are the very same).
        for (const WorldBatch& batch : worldBatches) {
            const std::vector<CoveredRows>& covered = coverSets[batch.covered];
            if (covered.empty()) {
                // Nothing lies in front, so the batch is drawn once with the scissor off.
                openRows.assign(1, Scissor{});
            } else {
                VisibleRows(covered, batch.low, batch.high, height, openRows);
            }
            bool any = false;
            const SDL_Vertex* v = worldVertices.data() + batch.firstVertex;
            const int* index = worldIndices.data() + batch.firstIndex;
            for (const Scissor& rows : openRows) {
                // Only the triangles that reach the target within these rows: the rest would draw
                // no pixel, yet each costs the rasteriser its setup (the sky disc and the hills
                // reach far past the view and down behind the fields).
                const float top = rows.on ? static_cast<float>(rows.top) : 0.0f;
                const float bottom = rows.on ? static_cast<float>(rows.bottom) : h;
                const int* kept = index;
                std::size_t keptCount = batch.indexCount;
                // A batch wholly inside needs no filtering, and its indices are used directly
                // without a copy.
                if (batch.left < 0.0f || batch.right > w || batch.low < top || batch.high > bottom) {
                    reaching.clear();
                    for (std::size_t t = 0; t + 2 < batch.indexCount; t += 3) {
                        const SDL_FPoint a = v[index[t]].position, b = v[index[t + 1]].position, c = v[index[t + 2]].position;
                        // Strict comparisons keep a triangle that merely touches the border, so
                        // rounding cannot lose an edge pixel.
                        if (std::max({a.x, b.x, c.x}) < 0.0f || std::min({a.x, b.x, c.x}) > w ||
                            std::max({a.y, b.y, c.y}) < top || std::min({a.y, b.y, c.y}) > bottom)
                            continue;
                        reaching.insert(reaching.end(), {index[t], index[t + 1], index[t + 2]});
                    }
                    kept = reaching.data();
                    keptCount = reaching.size();
                }
                // The call stands before the or, so each opening is submitted even after one has
                // succeeded.
                any = SubmitBatch(v, batch.vertexCount, kept, keptCount, batch.texture, batch.source, batch.blending, rows) ||
                      any;
            }
            if (any) ++drawn;
        }
        // The last world run still needs its scissor, so it goes out before the clip is taken off.
        // Left on, the clip would also cut the overlay and the user interface.
        Flush();
        runScissor = Scissor{};
        if (appliedScissor.on) {
            SDL_RenderSetClipRect(renderer, nullptr);
            appliedScissor = Scissor{};
        }
    }

    if (list.view.overlay.a > 0.0f) {
        const SDL_Color o = ToSdl(list.view.overlay);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, o.r, o.g, o.b, o.a);
        SDL_RenderFillRect(renderer, nullptr);
    }

    // Screen batches use Screen's pixels: a layout 1920 wide on a target 960 wide is scaled by
    // 0.5. A size of zero leaves it unscaled.
    const float sx = list.view.screenSize.x > 0 ? w / list.view.screenSize.x : 1.0f;
    const float sy = list.view.screenSize.y > 0 ? h / list.view.screenSize.y : 1.0f;
    for (const DrawBatch& batch : list.Screen()) {
        if (batch.blurSize > 0.0f) {
            // The blur reads the renderer's pixels, so the batches below it must have been handed
            // over by now. Those that follow are drawn sharp on top, and the blur batch's own
            // vertices are not used.
            Flush();
            if (BlurSoFar(batch.blurSize, width, height)) ++drawn;
            continue;
        }
        vertices.resize(batch.vertices.size());
        for (std::size_t i = 0; i < batch.vertices.size(); ++i) {
            const Vertex& v = batch.vertices[i];
            vertices[i] = {{v.position.x * sx, h - v.position.y * sy}, ToSdl(v.color), {v.uv.x, v.uv.y}};
        }
        // Flat screen positions have no distance, so there is no near plane to test against.
        collectIndices(batch, false);
        SDL_Texture* texture = Upload(batch.texture);
        if (SubmitBatch(vertices.data(), vertices.size(), indices.data(), indices.size(), texture,
                        texture ? batch.texture.get() : nullptr, BlendingOf(batch, texture, vertices), Scissor{}))
            ++drawn;
    }
    // Sends the last run; left pending, it would be missing from this frame and turn up in the
    // next.
    Flush();
    return drawn;
}

} // namespace engine
