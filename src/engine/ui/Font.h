#pragma once
// A TrueType font rasterised on demand into shared glyph atlas pages. Sizes are in pixels.
// Without a usable font file the metrics fall back to a fixed estimate and nothing is drawn.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {
class Texture2D;
}

namespace engine::ui {

struct GlyphInfo {
    float advance = 0.0f;
    // The glyph's bitmap box relative to the pen on the baseline, y up.
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    Rect uv;                       // in its atlas page
    std::shared_ptr<Texture2D> page;  // null for blank glyphs (spaces)
};

class Font {
public:
    ~Font();
    // The game's fonts, found through fontconfig (DejaVu Sans and DejaVu Sans Bold).
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> DefaultBold();
    static std::shared_ptr<Font> Load(const std::string& path);
    // The file of a family ("DejaVu Sans"), or empty.
    static std::string FindFontFile(const std::string& family, bool bold);

    const std::string& path() const { return path_; }
    bool valid() const { return valid_; }
    const GlyphInfo& Glyph(char32_t cp, int pixelSize);
    float Ascent(int pixelSize);
    float Descent(int pixelSize);  // negative, below the baseline
    float LineHeight(int pixelSize);
    float Kerning(char32_t a, char32_t b, int pixelSize);
    // Grows when atlas pages were dropped (meshes that point into them must rebuild).
    static unsigned atlasGeneration();

private:
    Font() = default;
    void* Sized(int pixelSize);  // TTF_Font*
    bool Rasterise(char32_t cp, int pixelSize, GlyphInfo& g);

    std::string path_;
    bool valid_ = false;
    std::unordered_map<int, void*> sizes_;
    std::unordered_map<unsigned long long, GlyphInfo> glyphs_;
    unsigned glyphGeneration_ = 0;
};

}  // namespace engine::ui
