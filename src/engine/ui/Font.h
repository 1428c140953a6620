#pragma once
// Fonts for text widgets. The font files come from Debian packages and are found at run time:
// DejaVu Sans (fonts-dejavu-core) for Latin and Cyrillic, WenQuanYi Micro Hei
// (fonts-wqy-microhei) or Noto Sans CJK (fonts-noto-cjk) for Chinese, Japanese and Korean. A
// "fontsDir" setting is searched before the system folders. A character the first font lacks is
// taken from the next one (per glyph), so one label can mix scripts.
//
// When no font is found the library logs an error naming the package to install, and fonts
// draw and measure nothing.
//
// Glyphs are rasterised once per pixel size into a shared atlas of textures; solid shapes of
// the interface use the atlas's white texel, so a menu usually draws in one batch.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Texture;

struct Glyph {
    int advance = 0;           // pixels the pen moves after this glyph
    int left = 0;              // bitmap's left edge from the pen, pixels
    int top = 0;               // bitmap's top edge from the baseline, pixels, down positive
    int width = 0;             // bitmap size in pixels; 0: nothing to draw (a space)
    int height = 0;
    int page = -1;             // atlas page holding the bitmap
    Vector2 uvMin, uvMax;      // in that page
    int face = -1;             // which face drew it; kerning applies only within one face
};

struct FontMetrics {
    int ascent = 0;     // pixels above the baseline
    int descent = 0;    // pixels below the baseline (positive)
    int lineHeight = 0; // baseline to baseline
};

class GlyphAtlas {
public:
    // A page is half as tall as it is wide: the game's own texts (menus and a long run, at
    // every size they are drawn) fill 380 rows, so one page holds them in 2 MB, and every
    // texture copy of it (the driver keeps one) is half of a square page's.
    static constexpr int PageWidth = 1024;
    static constexpr int PageHeight = 512;

    GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    int PageCount() const { return static_cast<int>(pages.size()); }
    const std::shared_ptr<Texture>& PageTexture(int index) const;
    // A texel that is always opaque white, on page 0: solid shapes sample it.
    Vector2 WhiteUv() const;
    // Copies an 8-bit coverage bitmap in. False when it is larger than a page.
    bool Add(int width, int height, const std::uint8_t* coverage, int& page, Vector2& uvMin, Vector2& uvMax);
    // Hands changed pages to their textures (once per drawn frame at most).
    void Flush();

private:
    // The pixels live only in the texture; a page notes the rectangle written since its last flush.
    struct Page {
        std::shared_ptr<Texture> texture;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
        bool dirty = false;
        int dirtyMinX = 0, dirtyMinY = 0, dirtyMaxX = 0, dirtyMaxY = 0;
        void Touch(int x0, int y0, int x1, int y1);
    };
    void AddPage();
    std::vector<Page> pages;
};

class Font {
public:
    // The largest size drawn (larger texts are drawn at it and scaled): the tallest glyphs of
    // either face (stacked accents, an integral sign) still fit an atlas page of
    // GlyphAtlas::PageHeight rows at it; at 512 a capital with two accents did not, and drew
    // nothing.
    static constexpr int MaxPixelSize = 448;
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False when no font file was found: such a font measures and draws nothing.
    bool Available() const;
    const std::string& Name() const;
    // pixelSize is clamped to 1..MaxPixelSize. The reference stays valid as long as the font.
    const Glyph& GetGlyph(char32_t code, int pixelSize);
    FontMetrics Metrics(int pixelSize);
    // Extra pen movement between two glyphs of the same face, pixels (usually negative or 0).
    int Kerning(char32_t previous, char32_t code, int face, int pixelSize);
    GlyphAtlas& Atlas();

private:
    std::unique_ptr<Impl> impl;
};

class FontLibrary {
public:
    struct Options {
        std::vector<std::filesystem::path> searchDirs; // searched first, in order
        bool systemDirs = true;                        // then the folders Debian installs fonts to
    };

    explicit FontLibrary(Options options);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The library texts use unless given a font: system folders, after the running engine's
    // "fontsDir" setting when there is one at first use.
    static FontLibrary& Shared();

    std::shared_ptr<Font> Regular();
    std::shared_ptr<Font> Bold();
    GlyphAtlas& Atlas() { return *atlas; }

    bool HasLatinFont() const { return !latinPath.empty(); }
    bool HasCjkFont() const { return !cjkPath.empty(); }
    const std::filesystem::path& LatinFontPath() const { return latinPath; }
    const std::filesystem::path& CjkFontPath() const { return cjkPath; }

private:
    struct FontFile;
    std::shared_ptr<Font> Make(const std::string& name, bool bold);

    std::shared_ptr<GlyphAtlas> atlas;
    std::filesystem::path latinPath;
    std::filesystem::path latinBoldPath;
    std::filesystem::path cjkPath;
    std::shared_ptr<FontFile> latinFile;
    std::shared_ptr<FontFile> latinBoldFile;
    std::shared_ptr<FontFile> cjkFile;
    std::shared_ptr<Font> regular;
    std::shared_ptr<Font> bold;
};

} // namespace engine
