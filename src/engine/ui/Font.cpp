/*
 * Finds font files, opens them through SDL2_ttf and turns characters into positioned bitmaps
 * inside texture pages. A FontLibrary picks its files once, in its constructor, and builds each
 * font as an ordered list of faces, Latin before CJK. A glyph request looks in the font's cache
 * first; a miss opens a face at that pixel size, rasterises the character, trims it to its ink and
 * packs it into the atlas that the library's fonts share. Packing only notes which rectangle was
 * written, and the textures are told of it in Flush, so Flush belongs between the last glyph
 * request and the draw.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <unordered_map>

#if __has_include(<sys/mman.h>)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define RR_FONT_MMAP 1
#else
// With 0, FontFile::Map returns false and Load falls through to Read.
#define RR_FONT_MMAP 0
#endif

#include "engine/core/Log.h"
#include "engine/core/RuntimeLibrary.h"
#include "engine/platform/Settings.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// Colour channels are white and the low byte is alpha, so OR-ing a coverage value in gives a
// finished pixel: coverage 0x80 becomes 0xFFFFFF80. Because empty texels are white too, linear
// filtering at a glyph's edge blends only alpha and leaves no dark fringe.
constexpr std::uint32_t WhiteTransparent = 0xFFFFFF00u;
constexpr int GlyphPadding = 1; // keeps neighbours out of linear filtering

struct Candidate {
    const char* file;
    const char* systemDir;
    int faceIndex;
};

// In order of preference. The package named in the error is the first one's.
constexpr Candidate LatinCandidates[] = {
    {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu", 0},
    {"NotoSans-Regular.ttf", "/usr/share/fonts/truetype/noto", 0},
    {"LiberationSans-Regular.ttf", "/usr/share/fonts/truetype/liberation", 0},
    {"FreeSans.ttf", "/usr/share/fonts/truetype/freefont", 0},
};
constexpr Candidate LatinBoldCandidates[] = {
    {"DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu", 0},
    {"NotoSans-Bold.ttf", "/usr/share/fonts/truetype/noto", 0},
    {"LiberationSans-Bold.ttf", "/usr/share/fonts/truetype/liberation", 0},
    {"FreeSansBold.ttf", "/usr/share/fonts/truetype/freefont", 0},
};
// There is no bold list for these scripts; Make asks for a synthetic bold instead.
constexpr Candidate CjkCandidates[] = {
    {"wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy", 0},
    {"NotoSansCJK-Regular.ttc", "/usr/share/fonts/opentype/noto", 0},
    {"wqy-zenhei.ttc", "/usr/share/fonts/truetype/wqy", 0},
    {"DroidSansFallbackFull.ttf", "/usr/share/fonts/truetype/droid", 0},
};

// Folders are the outer loop, so a late candidate in the first folder beats the preferred
// candidate in the second. The system pass is different: each candidate is looked for only in its
// own folder. An empty path means nothing was found, and faceIndex is then left as the caller set
// it.
template <std::size_t N>
std::filesystem::path FindFont(const Candidate (&candidates)[N], const std::vector<std::filesystem::path>& dirs,
                               bool systemDirs, int& faceIndex) {
    // The error_code overload turns a missing or unreadable folder into a plain false instead of
    // an exception.
    std::error_code ec;
    for (const auto& dir : dirs)
        for (const Candidate& c : candidates)
            if (std::filesystem::is_regular_file(dir / c.file, ec)) {
                faceIndex = c.faceIndex;
                return dir / c.file;
            }
    if (systemDirs)
        for (const Candidate& c : candidates) {
            const std::filesystem::path path = std::filesystem::path(c.systemDir) / c.file;
            if (std::filesystem::is_regular_file(path, ec)) {
                faceIndex = c.faceIndex;
                return path;
            }
        }
    return {};
}

// SDL2_ttf, opened with the first font rather than linked: it brings FreeType, HarfBuzz, GLib
// and their own (ten libraries) that every start would map before main. The scene build, which
// runs beside the window's opening, makes the first font.
struct TtfApi {
    // The types come from the SDL2_ttf headers through decltype, which names the functions without
    // calling them and so creates no link dependency.
    decltype(&TTF_WasInit) wasInit = nullptr;
    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_OpenFontIndexRW) openFontIndexRw = nullptr;
    decltype(&TTF_CloseFont) closeFont = nullptr;
    decltype(&TTF_SetFontStyle) setFontStyle = nullptr;
    decltype(&TTF_GlyphMetrics32) glyphMetrics32 = nullptr;
    decltype(&TTF_RenderGlyph32_Blended) renderGlyph32Blended = nullptr;
    decltype(&TTF_FontAscent) fontAscent = nullptr;
    decltype(&TTF_FontDescent) fontDescent = nullptr;
    decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;
    decltype(&TTF_GlyphIsProvided32) glyphIsProvided32 = nullptr;
    decltype(&TTF_GetFontKerningSizeGlyphs32) kerningSizeGlyphs32 = nullptr;
};

// The runtime name of Debian's libsdl2-ttf-2.0-0 (the soname the headers were built for).
constexpr const char* TtfFile = "libSDL2_ttf-2.0.so.0";

RuntimeLibrary::Loaded<TtfApi> OpenTtf() {
    RuntimeLibrary::Loaded<TtfApi> loaded;
    RuntimeLibrary library(TtfFile);
    TtfApi& api = loaded.api;
    // The single & between the Bind calls is deliberate in effect: unlike &&, it does not stop at
    // the first failure, so each symbol is tried. The && after IsOpen does stop, so nothing is
    // bound from a library that did not open.
    loaded.ok = library.IsOpen() && (library.Bind("TTF_WasInit", api.wasInit) & library.Bind("TTF_Init", api.init) &
                library.Bind("TTF_OpenFontIndexRW", api.openFontIndexRw) & library.Bind("TTF_CloseFont", api.closeFont) &
                library.Bind("TTF_SetFontStyle", api.setFontStyle) &
                library.Bind("TTF_GlyphMetrics32", api.glyphMetrics32) &
                library.Bind("TTF_RenderGlyph32_Blended", api.renderGlyph32Blended) &
                library.Bind("TTF_FontAscent", api.fontAscent) & library.Bind("TTF_FontDescent", api.fontDescent) &
                library.Bind("TTF_FontLineSkip", api.fontLineSkip) &
                library.Bind("TTF_GlyphIsProvided32", api.glyphIsProvided32) &
                library.Bind("TTF_GetFontKerningSizeGlyphs32", api.kerningSizeGlyphs32));
    if (!loaded.ok) loaded.error = library.Error();
    return loaded;
}

// Only called once EnsureTtf succeeded (no font is opened otherwise).
const TtfApi& Ttf() { return *RuntimeLibrary::OpenOnce(OpenTtf, nullptr); }

bool EnsureTtf() {
    std::string missing;
    const TtfApi* ttf = RuntimeLibrary::OpenOnce(OpenTtf, &missing);
    if (!ttf) {
        Log::Error("[UI] the font renderer did not start: " + missing + " (install the Debian package libsdl2-ttf-2.0-0)");
        return false;
    }
    // TTF_Init counts its calls, so a second library built in the same process leaves the count
    // alone here.
    if (ttf->wasInit() > 0) return true;
    if (ttf->init() != 0) {
        // TTF_GetError is a macro for SDL_GetError, so it needs no entry in TtfApi.
        Log::Error(std::string("[UI] the font renderer did not start: ") + TTF_GetError());
        return false;
    }
    return true;
}

} // namespace

// ---- GlyphAtlas ---------------------------------------------------------------------------

GlyphAtlas::GlyphAtlas() {
    // From here on there is at least one page, which pages.front(), pages.back() and the clamp in
    // PageTexture rely on.
    AddPage();
    // A 4x4 white block at the corner; its centre is white under any filtering.
    Page& first = pages.front();
    std::uint32_t* pixels = first.texture->EditPixels();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels[static_cast<std::size_t>(y) * PageWidth + x] = 0xFFFFFFFFu;
    // The white block is registered as the first item of the first shelf, so the next glyph starts
    // at x = 5 and cannot overwrite it.
    first.shelfX = 4 + GlyphPadding;
    first.shelfHeight = 4;
    first.Touch(0, 0, 4, 4);
}

void GlyphAtlas::AddPage() {
    Page page;
    page.texture = Texture::Create(PageWidth, PageHeight,
                                   std::vector<std::uint32_t>(static_cast<std::size_t>(PageWidth) * PageHeight, WhiteTransparent));
    pages.push_back(std::move(page));
}

// Grows the dirty rectangle to the union of the old and new ones. The maxima are exclusive: writes
// of (0,0)-(4,4) and (5,0)-(15,12) leave (0,0)-(15,12), which Flush passes on as a 15 by 12 area.
void GlyphAtlas::Page::Touch(int x0, int y0, int x1, int y1) {
    if (!dirty) {
        dirtyMinX = x0, dirtyMinY = y0, dirtyMaxX = x1, dirtyMaxY = y1;
        dirty = true;
        return;
    }
    dirtyMinX = std::min(dirtyMinX, x0);
    dirtyMinY = std::min(dirtyMinY, y0);
    dirtyMaxX = std::max(dirtyMaxX, x1);
    dirtyMaxY = std::max(dirtyMaxY, y1);
}

// An out-of-range index is clamped, so the -1 of a glyph without a bitmap yields page 0.
const std::shared_ptr<Texture>& GlyphAtlas::PageTexture(int index) const {
    return pages[static_cast<std::size_t>(std::clamp(index, 0, PageCount() - 1))].texture;
}

// Texel position (2, 2) is the corner shared by the block's four middle texels, so a linear sample
// there mixes white with white.
Vector2 GlyphAtlas::WhiteUv() const { return {2.0f / PageWidth, 2.0f / PageHeight}; }

// Shelf packing: glyphs go left to right on a shelf as tall as its tallest glyph, then a new shelf
// opens below. Only the last page is filled; earlier ones are not revisited. On false the output
// arguments are untouched.
bool GlyphAtlas::Add(int width, int height, const std::uint8_t* coverage, int& pageIndex, Vector2& uvMin,
                     Vector2& uvMax) {
    // This check also guarantees that a bitmap which gets past it fits on an empty page, so one
    // AddPage below is enough.
    if (width <= 0 || height <= 0 || width + GlyphPadding > PageWidth || height + GlyphPadding > PageHeight) return false;
    Page* page = &pages.back();
    // For example, with shelfX at 1000 a glyph 30 wide needs 1031 columns of 1024, so it starts a
    // new shelf at x = 0, one padding row below the current one. This must come before the height
    // test, which depends on the new shelfY.
    if (page->shelfX + width + GlyphPadding > PageWidth) {
        page->shelfY += page->shelfHeight + GlyphPadding;
        page->shelfX = 0;
        page->shelfHeight = 0;
    }
    if (page->shelfY + height + GlyphPadding > PageHeight) {
        AddPage();
        // AddPage may reallocate the vector, so the old pointer must not be used after it.
        page = &pages.back();
    }
    const int x0 = page->shelfX;
    const int y0 = page->shelfY;
    std::uint32_t* pixels = page->texture->EditPixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y0 + y) * PageWidth + static_cast<std::size_t>(x0 + x)] =
                WhiteTransparent | coverage[static_cast<std::size_t>(y) * width + x];
    page->shelfX += width + GlyphPadding;
    page->shelfHeight = std::max(page->shelfHeight, height);
    // The padding is left out of the rectangle because its texels still hold the value the page
    // was created with.
    page->Touch(x0, y0, x0 + width, y0 + height);
    pageIndex = PageCount() - 1;
    uvMin = {static_cast<float>(x0) / PageWidth, static_cast<float>(y0) / PageHeight};
    uvMax = {static_cast<float>(x0 + width) / PageWidth, static_cast<float>(y0 + height) / PageHeight};
    return true;
}

void GlyphAtlas::Flush() {
    for (Page& page : pages)
        if (page.dirty) {
            page.texture->MarkChanged({page.dirtyMinX, page.dirtyMinY, page.dirtyMaxX - page.dirtyMinX, page.dirtyMaxY - page.dirtyMinY});
            page.dirty = false;
        }
}

// ---- Font ---------------------------------------------------------------------------------

// The file's bytes for FreeType. Mapped where the platform can, so only the tables and glyphs
// a text actually uses become resident (the CJK font is 5 MB, most of it never drawn); read
// into memory otherwise.
struct FontLibrary::FontFile {
    // The data pointer refers either to the mapping or to the bytes vector, depending on which
    // loader succeeded. Both live as long as this object, so whoever uses data has to hold the
    // shared_ptr.
    std::filesystem::path path;
    int faceIndex = 0;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::vector<unsigned char> bytes;
#if RR_FONT_MMAP
    void* mapping = nullptr;
    ~FontFile() {
        if (mapping) munmap(mapping, size);
    }
#endif

    static std::shared_ptr<FontFile> Load(const std::filesystem::path& path, int faceIndex) {
        // An empty path returns quietly, since the FontLibrary constructor has already reported
        // the missing Latin or CJK font.
        if (path.empty()) return nullptr;
        auto file = std::make_shared<FontFile>();
        file->path = path;
        file->faceIndex = faceIndex;
        if (!file->Map() && !file->Read()) {
            Log::Error("[UI] cannot read the font " + path.string());
            return nullptr;
        }
        return file;
    }

private:
    bool Map() {
#if RR_FONT_MMAP
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat info {};
        // An empty file is turned away here because mmap rejects a length of zero.
        if (fstat(fd, &info) == 0 && info.st_size > 0) {
            void* at = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) {
                mapping = at;
                size = static_cast<std::size_t>(info.st_size);
                data = static_cast<const unsigned char*>(at);
            }
        }
        close(fd); // the mapping stays valid
        return data != nullptr;
#else
        return false;
#endif
    }

    bool Read() {
        std::ifstream in(path, std::ios::binary);
        std::error_code ec;
        const auto fileSize = std::filesystem::file_size(path, ec);
        if (ec || !in || fileSize == 0) return false;
        bytes.resize(static_cast<std::size_t>(fileSize));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(fileSize));
        // A short read counts as failure, so data is never set to a partly filled buffer.
        if (in.gcount() != static_cast<std::streamsize>(fileSize)) return false;
        data = bytes.data();
        size = bytes.size();
        return true;
    }
};

struct Font::Impl {
    // One font file as used by one Font. The sizes map holds an open TTF_Font per pixel size, or a
    // null entry for a size that failed to open.
    struct Face {
        std::shared_ptr<const void> keepAlive; // the file's bytes
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        int faceIndex = 0;
        bool syntheticBold = false;
        std::map<int, TTF_Font*> sizes;
    };
    std::string name;
    std::vector<Face> faces;
    std::shared_ptr<GlyphAtlas> atlas;
    // Keyed by size and character, see Get. References to elements of an unordered_map survive
    // rehashing, and nothing is erased, which is what lets GetGlyph hand out references that last
    // as long as the font.
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::map<int, FontMetrics> metrics;
    std::vector<std::uint8_t> scratch;
    Glyph empty;

    // The fonts are closed in the destructor's body, before the members go, so keepAlive still
    // holds the bytes SDL2_ttf reads from.
    ~Impl() {
        for (Face& face : faces)
            for (auto& entry : face.sizes)
                if (entry.second) Ttf().closeFont(entry.second);
    }

    TTF_Font* Open(Face& face, int pixelSize) {
        auto it = face.sizes.find(pixelSize);
        if (it != face.sizes.end()) return it->second;
        // SDL_RWFromConstMem does not copy the bytes; the stream points into the file's data. The
        // 1 passed to the open call hands the stream over to SDL2_ttf, which frees it, so it is
        // not closed here.
        SDL_RWops* rw = SDL_RWFromConstMem(face.data, static_cast<int>(face.size));
        TTF_Font* font = rw ? Ttf().openFontIndexRw(rw, 1, pixelSize, face.faceIndex) : nullptr;
        if (!font) {
            Log::Error("[UI] cannot open the font " + name + " at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
        } else if (face.syntheticBold) {
            Ttf().setFontStyle(font, TTF_STYLE_BOLD);
        }
        // A failure is stored as well, so a size that cannot be opened is tried and logged once
        // per face, not on each glyph.
        face.sizes.emplace(pixelSize, font);
        return font;
    }

    // Each early return gives a glyph of zero width and page -1. Once the metrics are known it
    // still carries its advance, so a space, or a character that fails to render, moves the pen
    // without drawing.
    Glyph Rasterise(TTF_Font* font, int faceIndex, char32_t code) {
        Glyph glyph;
        glyph.face = faceIndex;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (Ttf().glyphMetrics32(font, code, &minX, &maxX, &minY, &maxY, &advance) != 0) return glyph;
        glyph.advance = advance;
        SDL_Surface* rendered = Ttf().renderGlyph32Blended(font, code, SDL_Color{255, 255, 255, 255});
        if (!rendered) return glyph;
        SDL_Surface* surface = rendered;
        // alphaAt takes alpha from the top byte of a 32-bit pixel, which holds only for ARGB8888.
        // The rendered surface is freed whether or not the conversion worked.
        if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
            surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rendered);
            if (!surface) return glyph;
        }
        SDL_LockSurface(surface);
        // The surface is the glyph's line box, starting at the pen or at the ink when the ink
        // starts left of the pen; trimmed here to the ink.
        int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
        auto alphaAt = [surface](int x, int y) {
            // The pitch is in bytes and rows may be padded, so the row is found by byte offset
            // before the cast to pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * surface->pitch);
            return static_cast<std::uint8_t>(row[x] >> 24);
        };
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                if (alphaAt(x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        if (x1 >= x0 && y1 >= y0) {
            const int w = x1 - x0 + 1;
            const int h = y1 - y0 + 1;
            scratch.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) scratch[static_cast<std::size_t>(y) * w + x] = alphaAt(x0 + x, y0 + y);
            // When the atlas refuses the bitmap, width and height stay 0 and the glyph counts as
            // blank.
            if (atlas->Add(w, h, scratch.data(), glyph.page, glyph.uvMin, glyph.uvMax)) {
                glyph.width = w;
                glyph.height = h;
                // Converts from surface to pen coordinates. With minX = -2 the surface starts two
                // pixels left of the pen, so ink in column 0 gives left = -2; with minX = 3 it
                // starts at the pen and the ink in column 3 gives left = 3.
                glyph.left = std::min(0, minX) + x0;
                // The baseline lies fontAscent rows below the surface's top. Ink starting at row 5
                // with an ascent of 20 gives top = -15, fifteen pixels above the baseline.
                glyph.top = y0 - Ttf().fontAscent(font);
            }
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        return glyph;
    }

    const Glyph& Get(char32_t code, int pixelSize) {
        // Size in the upper half, character in the lower: 'A' (0x41) at 24 px is 0x1800000041, so
        // the same character at two sizes cannot collide.
        const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | code;
        if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
        Glyph glyph;
        if (code == '\t') {
            // A tab is a copy of the space glyph with four times its advance. The inner call
            // caches the space under its own key.
            glyph = Get(' ', pixelSize);
            glyph.advance *= 4;
        } else if (code >= 0x20 && code != 0x7F) {
            auto tryCode = [&](char32_t c) -> bool {
                // Faces are tried in order and the first that provides the character draws it; its
                // index is stored in the glyph for Kerning.
                for (std::size_t f = 0; f < faces.size(); ++f) {
                    TTF_Font* font = Open(faces[f], pixelSize);
                    if (font && Ttf().glyphIsProvided32(font, c)) {
                        glyph = Rasterise(font, static_cast<int>(f), c);
                        return true;
                    }
                }
                return false;
            };
            // A character no face provides is replaced by U+FFFD, then by a question mark. The
            // result is cached under the requested code, so the search runs once per size.
            if (!tryCode(code) && !tryCode(0xFFFD)) tryCode('?');
        }
        return glyphs.emplace(key, glyph).first->second;
    }
};

Font::Font(std::unique_ptr<Impl> implementation) : impl(std::move(implementation)) {}
// Defaulted here and not in the header because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

bool Font::Available() const { return !impl->faces.empty(); }
const std::string& Font::Name() const { return impl->name; }
GlyphAtlas& Font::Atlas() { return *impl->atlas; }

// The clamp comes before the cache lookup, so sizes 448 and 600 share one entry.
const Glyph& Font::GetGlyph(char32_t code, int pixelSize) {
    if (impl->faces.empty()) return impl->empty;
    return impl->Get(code, std::clamp(pixelSize, 1, MaxPixelSize));
}

// Line metrics come from the first face alone, so a fallback glyph does not change a label's line
// height. Without a usable face the result is all zeros, and that is cached too.
FontMetrics Font::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    if (auto it = impl->metrics.find(pixelSize); it != impl->metrics.end()) return it->second;
    FontMetrics m;
    if (!impl->faces.empty())
        if (TTF_Font* font = impl->Open(impl->faces.front(), pixelSize)) {
            m.ascent = Ttf().fontAscent(font);
            // SDL2_ttf reports the descent as a negative number; -5 becomes the positive 5 that
            // FontMetrics promises.
            m.descent = -Ttf().fontDescent(font);
            m.lineHeight = Ttf().fontLineSkip(font);
        }
    impl->metrics.emplace(pixelSize, m);
    return m;
}

int Font::Kerning(char32_t previous, char32_t code, int face, int pixelSize) {
    // Glyphs without a face carry -1 and get no kerning. Both characters have to come from the
    // given face, as glyph indices of different files are unrelated.
    if (face < 0 || face >= static_cast<int>(impl->faces.size())) return 0;
    TTF_Font* font = impl->Open(impl->faces[static_cast<std::size_t>(face)], std::clamp(pixelSize, 1, MaxPixelSize));
    return font ? Ttf().kerningSizeGlyphs32(font, previous, code) : 0;
}

// ---- FontLibrary --------------------------------------------------------------------------

FontLibrary::FontLibrary(Options options) : atlas(std::make_shared<GlyphAtlas>()) {
    int latinIndex = 0, boldIndex = 0, cjkIndex = 0;
    latinPath = FindFont(LatinCandidates, options.searchDirs, options.systemDirs, latinIndex);
    latinBoldPath = FindFont(LatinBoldCandidates, options.searchDirs, options.systemDirs, boldIndex);
    cjkPath = FindFont(CjkCandidates, options.searchDirs, options.systemDirs, cjkIndex);

    std::string looked;
    for (const auto& dir : options.searchDirs) looked += (looked.empty() ? "" : ", ") + dir.string();
    if (options.systemDirs) looked += (looked.empty() ? "" : ", ") + std::string("/usr/share/fonts");
    if (latinPath.empty())
        Log::Error("[UI] no font for Latin and Cyrillic text (DejaVuSans.ttf) in " + looked +
                   "; install the Debian package fonts-dejavu-core");
    if (cjkPath.empty())
        Log::Error("[UI] no font for Chinese, Japanese and Korean text (wqy-microhei.ttc) in " + looked +
                   "; install the Debian package fonts-wqy-microhei");
    // SDL2_ttf is loaded only if there is a Latin or CJK file to open with it. If it fails to
    // start, clearing the three paths makes each Load below return null, so the fonts have no
    // faces and do not reach Ttf().
    if ((!latinPath.empty() || !cjkPath.empty()) && !EnsureTtf()) {
        latinPath.clear();
        latinBoldPath.clear();
        cjkPath.clear();
    }
    latinFile = FontFile::Load(latinPath, latinIndex);
    latinBoldFile = FontFile::Load(latinBoldPath, boldIndex);
    cjkFile = FontFile::Load(cjkPath, cjkIndex);
    // The paths double as the answer to HasLatinFont and HasCjkFont, so a file that was found but
    // could not be read must not leave its path behind.
    if (!latinFile) latinPath.clear();
    if (!cjkFile) cjkPath.clear();
}

FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::Shared() {
    // The options are gathered once, during the static's initialisation; a later change of the
    // setting, or an engine started afterwards, has no effect on this library.
    static FontLibrary library([] {
        Options options;
        if (Engine::HasCurrent()) {
            const std::string dir = Engine::Current().GetSettings().GetString("fontsDir");
            if (!dir.empty()) options.searchDirs.emplace_back(dir);
        }
        return options;
    }());
    return library;
}

std::shared_ptr<Font> FontLibrary::Make(const std::string& name, bool boldStyle) {
    auto impl = std::make_unique<Font::Impl>();
    impl->name = name;
    impl->atlas = atlas;
    // Adds a face only when its file was loaded. The order of calls sets both the fallback
    // priority and the face index stored in glyphs.
    auto addFace = [&impl](const std::shared_ptr<FontFile>& file, bool synthetic) {
        if (!file) return;
        Font::Impl::Face face;
        face.keepAlive = file;
        face.data = file->data;
        face.size = file->size;
        face.faceIndex = file->faceIndex;
        face.syntheticBold = synthetic;
        impl->faces.push_back(std::move(face));
    };
    // A real bold file is used as it is. Without one the regular Latin file is emboldened by
    // SDL2_ttf, so bold text still differs from regular.
    if (boldStyle && latinBoldFile)
        addFace(latinBoldFile, false);
    else
        addFace(latinFile, boldStyle);
    addFace(cjkFile, boldStyle);
    return std::make_shared<Font>(std::move(impl));
}

// Built on first request and kept by the library, so repeated calls return the same font and share
// its glyph cache.
std::shared_ptr<Font> FontLibrary::Regular() {
    if (!regular) regular = Make("Sans", false);
    return regular;
}

std::shared_ptr<Font> FontLibrary::Bold() {
    if (!bold) bold = Make("Sans Bold", true);
    return bold;
}

} // namespace engine
