/*
 * Finds font files through fontconfig, opens them with SDL_ttf once per pixel size and packs the
 * rendered glyphs into atlas textures shared by all fonts. Glyph is the way in: it checks the
 * atlas generation, looks in the font's own cache and, on a miss, has Rasterise measure, render,
 * crop and upload the character. When the atlas is dropped its generation rises, and each font
 * empties its cache at its next lookup. A glyph that cannot be drawn is still cached with an
 * advance, so text keeps its layout.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/ImageData.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLState.h"

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig loses a few bytes while parsing its own configuration at FcInit, once per process.
// It is not ours to fix; keep it out of the leak report so real leaks stand out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace engine::ui {

namespace {

constexpr int kPage = 1024;

// Cells are placed left to right in rows on the last page only. x and y are the next free corner
// and rowH is the tallest cell in the current row.
struct Atlas {
    std::vector<std::shared_ptr<Texture2D>> pages;
    int x = 1, y = 1, rowH = 0;
    unsigned generation = 0;
};
Atlas& A() {
    static Atlas a;
    return a;
}

// Initialises SDL_ttf at the first call and remembers the outcome, so a failure is logged once and
// not retried.
bool TtfReady() {
    static bool ok = [] {
        if (TTF_WasInit()) return true;
        if (TTF_Init() != 0) {
            Debug::LogError(std::string("Font: TTF_Init failed: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    return ok;
}

// Reserves a w x h cell; returns false when a fresh page was needed and could not be made.
bool Reserve(int w, int h, int& outX, int& outY, std::shared_ptr<Texture2D>& page) {
    Atlas& a = A();
    // A cell needs a free pixel on both sides, so 1022 is the largest width or height that fits a
    // page.
    if (w + 2 > kPage || h + 2 > kPage) return false;
    if (a.pages.empty() || a.x + w + 1 > kPage) {
        // The row is full: at x = 1000 a cell 30 wide would need 1031, so it starts the next row,
        // one pixel below the tallest cell of this one.
        if (!a.pages.empty()) { a.x = 1; a.y += a.rowH + 1; a.rowH = 0; }
    }
    // Checked after the row change, because y may just have moved down.
    if (a.pages.empty() || a.y + h + 1 > kPage) {
        TextureOptions opt;
        opt.filter = FilterMode::Bilinear;
        auto p = Texture2D::Create(kPage, kPage, opt);
        if (!p) return false;
        p->setName("glyph atlas");
        a.pages.push_back(p);
        a.x = 1;
        a.y = 1;
        a.rowH = 0;
    }
    outX = a.x;
    outY = a.y;
    // The spare pixel keeps bilinear filtering from picking up the neighbouring glyph.
    a.x += w + 1;
    a.rowH = std::max(a.rowH, h);
    page = a.pages.back();
    return true;
}

}  // namespace

unsigned Font::atlasGeneration() { return A().generation; }

Font::~Font() {
    // The default fonts live in statics and may be destroyed after SDL_ttf has shut down, when
    // their handles can no longer be closed.
    if (!TTF_WasInit()) return;
    for (auto& [size, f] : sizes_)
        if (f) TTF_CloseFont(static_cast<TTF_Font*>(f));
}

// Fontconfig returns its closest match, so a family that is not installed usually gives another
// font's file, not an empty string.
std::string Font::FindFontFile(const std::string& family, bool bold) {
    std::string out;
    if (!FcInit()) return out;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &res)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            out = reinterpret_cast<const char*>(file);
        // file points into match, so it has to be copied into out before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return out;
}

// The result is never null. A font that could not be opened has valid_ false, and its metrics then
// come from estimates.
std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::shared_ptr<Font> f(new Font());
    f->path_ = path;
    // Opened only to see that the file is readable; parsing waits until Sized needs a size.
    SDL_RWops* rw = path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb");
    if (rw) {
        SDL_RWclose(rw);
        f->valid_ = TtfReady();
    }
    if (!f->valid_) Debug::LogError("Font: cannot open '" + path + "'");
    return f;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> f = Load(FindFontFile("DejaVu Sans", false));
    return f;
}

std::shared_ptr<Font> Font::DefaultBold() {
    static std::shared_ptr<Font> f = Load(FindFontFile("DejaVu Sans", true));
    return f;
}

void* Font::Sized(int px) {
    if (!valid_) return nullptr;
    auto it = sizes_.find(px);
    if (it != sizes_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), px);
    if (!f) Debug::LogError("Font: cannot load '" + path_ + "' at " + std::to_string(px) + ": " + TTF_GetError());
    else TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A failed size is stored as null too, so it is logged once and not opened again for each
    // glyph.
    sizes_[px] = f;
    return f;
}

float Font::Ascent(int px) {
    auto* f = static_cast<TTF_Font*>(Sized(px));
    // The estimates for ascent and descent add up to the pixel size: at 20 they are 15.2 and -4.8,
    // with a line height of 23.2.
    return f ? static_cast<float>(TTF_FontAscent(f)) : px * 0.76f;
}

float Font::Descent(int px) {
    auto* f = static_cast<TTF_Font*>(Sized(px));
    return f ? static_cast<float>(TTF_FontDescent(f)) : -px * 0.24f;
}

float Font::LineHeight(int px) {
    auto* f = static_cast<TTF_Font*>(Sized(px));
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : px * 1.16f;
}

float Font::Kerning(char32_t a, char32_t b, int px) {
    auto* f = static_cast<TTF_Font*>(Sized(px));
    return f ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, a, b)) : 0.0f;
}

// Returns false only when there are no metrics and the advance is a guess. True may still leave
// page null, for a blank glyph or one that could not be rendered or stored.
bool Font::Rasterise(char32_t cp, int px, GlyphInfo& g) {
    auto* f = static_cast<TTF_Font*>(Sized(px));
    if (!f) {
        g.advance = px * 0.55f;
        return false;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) {
        g.advance = px * 0.55f;
        return false;
    }
    g.advance = static_cast<float>(adv);
    if (cp == U' ' || cp == U'\t' || maxx <= minx) return true;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return true;
    // On little-endian machines this format lays the bytes out as R, G, B, A, so offset 3 below is
    // the coverage.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!conv) return true;
    // Crop to the inked part so the atlas stays small.
    int x0 = conv->w, y0 = conv->h, x1 = -1, y1 = -1;
    SDL_LockSurface(conv);
    auto* bytes = static_cast<const std::uint8_t*>(conv->pixels);
    for (int y = 0; y < conv->h; ++y)
        for (int x = 0; x < conv->w; ++x)
            if (bytes[y * conv->pitch + x * 4 + 3] > 0) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    // x1 is still -1 when no pixel had any coverage, so there is nothing to store.
    if (x1 < 0) { SDL_UnlockSurface(conv); SDL_FreeSurface(conv); return true; }
    --x0; --y0; ++x1; ++y1;  // one clear pixel around for filtering
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // Clear pixels are white as well, so filtering at the edges does not darken the glyph.
    ImageData img(w, h, Color32(255, 255, 255, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x0 + x, sy = y0 + y;
            // The added border can lie outside the surface, at -1 for instance, and reads as clear
            // there.
            std::uint8_t a = (sx >= 0 && sy >= 0 && sx < conv->w && sy < conv->h) ? bytes[sy * conv->pitch + sx * 4 + 3] : 0;
            img.SetPixel(x, y, Color32(255, 255, 255, a));
        }
    int surfaceH = conv->h;
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);

    int ax = 0, ay = 0;
    std::shared_ptr<Texture2D> page;
    // Without room the glyph keeps its advance but draws nothing.
    if (!Reserve(w, h, ax, ay, page)) return true;
    page->UpdateRegion(ax, ay, img);
    // The surface's left edge sits at the pen (or at minx when the glyph reaches left of it); its
    // top row is the font's ascent above the baseline.
    float left = static_cast<float>(std::min(0, minx));
    float ascent = static_cast<float>(TTF_FontAscent(f));
    (void)surfaceH;
    g.x0 = left + x0;
    g.x1 = left + x0 + w;
    // Rows count down from the ascent: with ascent 15, y0 = 3 and h = 14 the box runs from 12
    // above the baseline to 2 below it.
    g.y1 = ascent - y0;
    g.y0 = ascent - (y0 + h);
    // ImageData row 0 is the top; textures show row 0 at v = 1.
    g.uv = Rect(static_cast<float>(ax) / kPage, 1.0f - static_cast<float>(ay + h) / kPage,
                static_cast<float>(w) / kPage, static_cast<float>(h) / kPage);
    g.page = page;
    return true;
}

const GlyphInfo& Font::Glyph(char32_t cp, int px) {
    // Pages made before a GL context existed hold nothing; start over once one does.
    Atlas& a = A();
    if (!a.pages.empty() && a.pages.front()->glId() == 0 && gl::Available()) {
        a.pages.clear();
        // Other fonts still hold glyphs on the old pages; the new number makes them let go.
        ++a.generation;
    }
    if (glyphGeneration_ != a.generation) {
        // References returned earlier end here, though adding further glyphs leaves them intact.
        glyphs_.clear();
        glyphGeneration_ = a.generation;
    }
    // The size fills the upper 32 bits and the character the lower, so the same letter at 16 and
    // 20 pixels has two entries.
    unsigned long long key = (static_cast<unsigned long long>(px) << 32) | cp;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    GlyphInfo g;
    // The result is not needed: a failed glyph is cached like any other, so it is not tried again
    // until the atlas is dropped.
    Rasterise(cp, px, g);
    return glyphs_.emplace(key, std::move(g)).first->second;
}

}  // namespace engine::ui
