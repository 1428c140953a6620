/*
 * Turns a DrawList into SDL geometry calls: clear, world batches, overlay, then screen batches.
 * Draw converts each batch into the shared scratch vectors, Submit appends them to a pending run,
 * and Flush sends that run to SDL. Because the run is drawn late, it has to be flushed before
 * anything that draws or reads the target directly, such as the overlay or the blur. Textures come
 * from a cache keyed by texture id and refreshed when the revision differs.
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

// Adding 0.5 rounds to nearest: 0.5 gives 128 and 1.0 gives 255. The clamp keeps the value within
// a byte, as a cast from outside that range is undefined.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Counted in Draw calls, not time: every 60th call looks for dead textures.
constexpr int SweepInterval = 60;

} // namespace

SdlBackend::SdlBackend(SDL_Renderer* target) : renderer(target) {}

// Tries the cheapest route first: the cached copy, then one changed rectangle, then the whole
// picture. The cache keeps ownership of the returned handle. Null makes the batch draw with its
// vertex colours alone.
SDL_Texture* SdlBackend::Upload(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    auto it = cache.find(texture->Id());
    if (it != cache.end() && it->second.revision == texture->Revision()) return it->second.handle.get();
    // A new entry has no handle, so the test below keeps it off the partial route and it gets a
    // full upload.
    if (it == cache.end()) it = cache.emplace(texture->Id(), CachedTexture{}).first;
    CachedTexture& entry = it->second;
    // One in-place edit since the copy we hold (new glyphs): send only that rectangle.
    if (Texture::Region region; entry.handle && texture->ChangedSince(entry.revision, region)) {
        // Recorded before the upload, so a failure leaves a null handle at the current revision,
        // and the early return above yields that null until the pixels change again.
        entry.revision = texture->Revision();
        if (region.width <= 0 || region.height <= 0) return entry.handle.get();
        const SDL_Rect rect{region.x, region.y, region.width, region.height};
        // The rectangle's rows are spaced by the full texture width. In a texture 512 wide, a
        // region at x 10, y 3 starts at pixel 3 * 512 + 10 = 1546, with a pitch of 2048 bytes.
        const std::uint32_t* first = texture->Pixels().data() + static_cast<std::size_t>(region.y) * texture->Width() + region.x;
        if (SDL_UpdateTexture(entry.handle.get(), &rect, first, texture->Width() * 4) == 0) return entry.handle.get();
        Log::Error(std::string("[Render] texture upload failed: ") + SDL_GetError());
        entry.handle.reset();
        return nullptr;
    }
    // Held weakly, so the cache does not keep a texture alive and the sweep can tell when it has
    // died.
    entry.source = texture;
    entry.revision = texture->Revision();
    // Same size: update in place instead of making a new GPU texture.
    int w = 0, h = 0;
    if (!entry.handle || SDL_QueryTexture(entry.handle.get(), nullptr, nullptr, &w, &h) != 0 ||
        w != texture->Width() || h != texture->Height()) {
        entry.handle.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC,
                                             texture->Width(), texture->Height()));
        if (!entry.handle) {
            Log::Error("[Render] cannot create a " + std::to_string(texture->Width()) + "x" +
                       std::to_string(texture->Height()) + " texture: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(entry.handle.get(), SDL_ScaleModeLinear);
    }
    // RGBA8888 is a packed 32-bit format, so 0xRRGGBBAA words go up as they are.
    if (SDL_UpdateTexture(entry.handle.get(), nullptr, texture->Pixels().data(), texture->Width() * 4) != 0) {
        Log::Error(std::string("[Render] texture upload failed: ") + SDL_GetError());
        entry.handle.reset();
        return nullptr;
    }
    return entry.handle.get();
}

// Erasing an entry destroys its SDL texture, so no pending run may still use it. Draw calls this
// at its start, after the previous Draw flushed its last run.
void SdlBackend::DropDeadTextures() {
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.source.expired())
            it = cache.erase(it);
        else
            ++it;
    }
}

// SDL takes the blend mode of textured geometry from the texture and that of untextured geometry
// from the renderer.
void SdlBackend::SetBlend(SDL_Texture* texture, bool additive) {
    const SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer, mode);
}

bool SdlBackend::Submit(const DrawBatch& batch, SDL_Texture* texture) {
    // A batch whose triangles were all skipped is not counted and does not break the pending run.
    if (indices.empty() || vertices.empty()) return false;
    // Only neighbouring batches merge, which preserves the drawing order: textures A, A, B, A make
    // three calls, not two.
    if (!runIndices.empty() && (texture != runTexture || batch.additive != runAdditive)) Flush();
    runTexture = texture;
    runAdditive = batch.additive;
    // Batch indices start at 0, so they are shifted past the vertices already pending. With 4
    // pending, a quad's 0, 1, 2, 0, 2, 3 becomes 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(runVertices.size());
    runVertices.insert(runVertices.end(), vertices.begin(), vertices.end());
    for (int i : indices) runIndices.push_back(base + i);
    return true;
}

void SdlBackend::Flush() {
    if (runIndices.empty()) {
        runVertices.clear();
        return;
    }
    SetBlend(runTexture, runAdditive);
    if (SDL_RenderGeometry(renderer, runTexture, runVertices.data(), static_cast<int>(runVertices.size()),
                           runIndices.data(), static_cast<int>(runIndices.size())) != 0)
        Log::Warning(std::string("[Render] geometry rejected: ") + SDL_GetError());
    // Cleared even when SDL refused the run, so it is dropped and not sent again with the next
    // one.
    runVertices.clear();
    runIndices.clear();
}

bool SdlBackend::BlurSoFar(float size, int width, int height) {
    // The renderer may scale a logical size onto more real pixels (the window): read those.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    // The viewport is in logical units: 800 wide at scale 1.5 reads back 1200 real pixels. An
    // empty viewport falls back to the caller's size.
    const int realWidth = viewport.w > 0 ? static_cast<int>(std::lround(viewport.w * scaleX)) : width;
    const int realHeight = viewport.h > 0 ? static_cast<int>(std::lround(viewport.h * scaleY)) : height;
    if (realWidth <= 0 || realHeight <= 0) return false;
    readBack.resize(static_cast<std::size_t>(realWidth) * static_cast<std::size_t>(realHeight));
    SDL_RenderFlush(renderer);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, readBack.data(), realWidth * 4) != 0) {
        // Reported once, since the same failure would otherwise be logged for each blur in each
        // frame.
        if (!reportedBlurFailure) {
            reportedBlurFailure = true;
            Log::Warning(std::string("[Render] the blur cannot read the frame back: ") + SDL_GetError());
        }
        return false;
    }
    // The texture follows the size of the blurred result, not of the frame read back; the final
    // copy stretches it over the target.
    Blur::Apply(readBack.data(), realWidth, realHeight, realWidth, size, blurred);
    // Alpha is the low byte, so 0x11223300 becomes 0x112233FF.
    for (std::uint32_t& pixel : blurred.pixels) pixel |= 0xFFu;
    if (!blurTexture || blurWidth != blurred.width || blurHeight != blurred.height) {
        blurTexture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING,
                                            blurred.width, blurred.height));
        blurWidth = blurred.width;
        blurHeight = blurred.height;
        // The size is already stored, but the null texture makes the next call try again.
        if (!blurTexture) return false;
        SDL_SetTextureScaleMode(blurTexture.get(), SDL_ScaleModeLinear);
    }
    if (SDL_UpdateTexture(blurTexture.get(), nullptr, blurred.pixels.data(), blurred.width * 4) != 0) return false;
    // The frame so far is opaque; its alpha must not thin the copy laid over it.
    SDL_SetTextureBlendMode(blurTexture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(blurTexture.get(), ToByte(Blur::OpacityFor(size)));
    return SDL_RenderCopy(renderer, blurTexture.get(), nullptr, nullptr) == 0;
}

int SdlBackend::Draw(const DrawList& list, int width, int height, Color clearColor) {
    if (++framesSinceSweep >= SweepInterval) {
        framesSinceSweep = 0;
        DropDeadTextures();
    }
    const SDL_Color clear = ToSdl(clearColor);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // The background's own alpha is ignored: the frame starts opaque.
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer);

    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Counts batches with triangles and successful blurs; the clear and the overlay are left out.
    int drawn = 0;

    // Copies a batch's triangles into the scratch index list, skipping any that point past the
    // vertices or touch a vertex marked in `clipped`.
    auto collectIndices = [this](const DrawBatch& batch, bool useClip) {
        indices.clear();
        const std::size_t count = batch.vertices.size();
        auto keep = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            if (a >= count || b >= count || c >= count) {
                if (!reportedBadIndices) {
                    reportedBadIndices = true;
                    Log::Warning("[Render] a batch has indices past its vertices; those triangles are skipped");
                }
                return;
            }
            // A triangle with even one vertex too near is dropped whole, not cut at the near
            // plane.
            if (useClip && (clipped[a] || clipped[b] || clipped[c])) return;
            indices.push_back(static_cast<int>(a));
            indices.push_back(static_cast<int>(b));
            indices.push_back(static_cast<int>(c));
        };
        if (batch.indices.empty()) {
            // Without indices, each three vertices form a triangle: 7 vertices give two, and the
            // last is ignored.
            for (std::size_t i = 0; i + 2 < count; i += 3)
                keep(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(i + 2));
        } else {
            for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3)
                keep(batch.indices[i], batch.indices[i + 1], batch.indices[i + 2]);
        }
    };

    if (list.view.hasCamera) {
        const Projection projection = Projection::For(list.view.cameraPosition, list.view.fieldOfView, w, h);
        // The floor keeps vertices at or behind the camera clipped even when nearClip is 0 or
        // negative.
        const float nearClip = std::max(list.view.nearClip, 1e-4f);
        const Lighting& lighting = list.view.lighting;
        const float fogPerUnit = lighting.fog ? std::max(lighting.fogDensity, 0.0f) * lighting.fogScale : 0.0f;
        const float hazeSpan = lighting.skyHazeTo - lighting.skyHazeFrom;
        // Haze grows linearly with fog density between two limits. With limits 0.02 and 0.06, a
        // maximum of 0.8 and density 0.04, it is 0.5 * 0.8 = 0.4. The span check prevents a
        // division by zero.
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
                // The fog share nears 1 with distance but never passes it: at 0.1 per unit and 10
                // units, it is 1 - e^-1, about 0.63.
                const float f = 1.0f - std::exp(-fogPerUnit * distance);
                out.r += (lighting.fogColor.r - out.r) * f;
                out.g += (lighting.fogColor.g - out.g) * f;
                out.b += (lighting.fogColor.b - out.b) * f;
            }
            return out;
        };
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
                // Projected y grows upwards and SDL's downwards, hence h - s.y. Lit wins over
                // hazed when a batch is both.
                vertices[i] = {{s.x, h - s.y}, ToSdl(lit ? Light(v.color, s.z) : hazed ? Haze(v.color) : v.color), {v.uv.x, v.uv.y}};
            }
            collectIndices(*batch, anyClipped);
            if (Submit(*batch, Upload(batch->texture))) ++drawn;
        }
        // The overlay below is drawn directly, so pending world geometry must go out first or it
        // would land on top.
        Flush();
    }

    if (list.view.overlay.a > 0.0f) {
        const SDL_Color o = ToSdl(list.view.overlay);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, o.r, o.g, o.b, o.a);
        SDL_RenderFillRect(renderer, nullptr);
    }

    // With a 1280 x 720 screen and a 640 x 360 target both factors are 0.5, so x 100 lands at 50.
    // An unset screen size means no scaling.
    const float sx = list.view.screenSize.x > 0 ? w / list.view.screenSize.x : 1.0f;
    const float sy = list.view.screenSize.y > 0 ? h / list.view.screenSize.y : 1.0f;
    for (const DrawBatch& batch : list.Screen()) {
        if (batch.blurSize > 0.0f) {
            // Whatever is pending must reach the target before it is read back. The blur batch's
            // own vertices are not drawn.
            Flush();
            if (BlurSoFar(batch.blurSize, width, height)) ++drawn;
            continue;
        }
        vertices.resize(batch.vertices.size());
        for (std::size_t i = 0; i < batch.vertices.size(); ++i) {
            const Vertex& v = batch.vertices[i];
            vertices[i] = {{v.position.x * sx, h - v.position.y * sy}, ToSdl(v.color), {v.uv.x, v.uv.y}};
        }
        // `clipped` may still hold flags from the last world batch, so it must be ignored here.
        collectIndices(batch, false);
        if (Submit(batch, Upload(batch.texture))) ++drawn;
    }
    Flush();
    return drawn;
}

} // namespace engine
