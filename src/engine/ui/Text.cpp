/*
 * Turns a UTF-8 string with optional markup into positioned glyph quads. ParseRichText splits it
 * into styled runs, BuildChars flattens them into coloured characters, LayoutAt breaks those into
 * lines, and CurrentLayout picks the font size, aligns the lines and caches the result. Mesh
 * building and most measurements read that cache, which is rebuilt after a setter calls Changed or
 * when the rectangle, raster scale or font atlas generation differs. Pen positions are relative to
 * the line start, and the line's x is added when they are used.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIWalk.h"

namespace engine::ui {

// Decodes by the lead byte's high bits, then appends six bits per continuation byte: C3 A9 gives
// 3, then (3 << 6) | 0x29 = 0xE9. Malformed input yields U+FFFD instead of failing.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        int n = 0;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1f; n = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0f; n = 3; }
        else if ((c >> 3) == 30) { cp = c & 0x07; n = 4; }
        else { out.push_back(U'\uFFFD'); ++i; continue; }
        // Checked before the continuation bytes are read; a sequence cut off by the end of the
        // string becomes one U+FFFD and ends the loop.
        if (i + n > s.size()) { out.push_back(U'\uFFFD'); break; }
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Skips just the lead byte, so a valid character right after it is still decoded.
        if (!ok) { out.push_back(U'\uFFFD'); ++i; continue; }
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The reverse of DecodeUtf8, with the length chosen by value. U+20AC takes three bytes: E2 82 AC.
std::string EncodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) out.push_back(static_cast<char>(cp));
        else if (cp < 0x800) { out.push_back(static_cast<char>(0xC0 | (cp >> 6))); out.push_back(static_cast<char>(0x80 | (cp & 0x3f))); }
        else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        }
    }
    return out;
}

namespace {

// Names match exactly, including case. An empty result makes ParseRichText show the tag as
// ordinary text.
std::optional<Color> NamedColor(const std::string& v) {
    if (!v.empty() && v[0] == '#') return Color::FromHex(v);
    struct N { const char* n; Color c; };
    static const N names[] = {{"red", {1, 0, 0, 1}}, {"green", {0, 1, 0, 1}}, {"blue", {0, 0, 1, 1}},
                              {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"yellow", {1, 0.92f, 0.016f, 1}},
                              {"cyan", {0, 1, 1, 1}}, {"magenta", {1, 0, 1, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
                              {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}}};
    for (const N& n : names)
        if (v == n.n) return n.c;
    return std::nullopt;
}

}  // namespace

// Works on bytes, which is fine for UTF-8 because '<' and '>' cannot occur inside a multi-byte
// character. "a<color=red>b</color>" gives a run "a" without a colour and a red run "b".
std::vector<TextRun> ParseRichText(const std::string& utf8, bool richText) {
    std::vector<TextRun> runs;
    std::vector<Color> colors;
    int bold = 0;
    std::string pending;
    // Closes the pending text with the styles in force so far, so a tag has to call this before it
    // changes bold or colors. Empty text makes no run.
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun r;
        r.text = DecodeUtf8(pending);
        r.hasColor = !colors.empty();
        if (r.hasColor) r.color = colors.back();
        r.bold = bold > 0;
        runs.push_back(std::move(r));
        pending.clear();
    };
    for (std::size_t i = 0; i < utf8.size();) {
        if (richText && utf8[i] == '<') {
            std::size_t close = utf8.find('>', i);
            if (close != std::string::npos) {
                std::string tag = utf8.substr(i + 1, close - i - 1);
                bool handled = true;
                // A counter rather than a flag, so nested bold tags need as many closings. A
                // closing tag without an opening one stays visible.
                if (tag == "b") { flush(); ++bold; }
                else if (tag == "/b") { if (bold > 0) { flush(); --bold; } else handled = false; }
                else if (tag == "i" || tag == "/i") { flush(); }
                else if (tag.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    // A value that starts with a quote loses its first and last character; the
                    // length check keeps the subtraction from wrapping on a lone quote.
                    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
                    if (auto c = NamedColor(v)) { flush(); colors.push_back(*c); }
                    else handled = false;
                } else if (tag == "/color") {
                    if (!colors.empty()) { flush(); colors.pop_back(); } else handled = false;
                } else if (tag.rfind("size=", 0) == 0 || tag == "/size") {
                    flush();
                } else handled = false;
                if (handled) { i = close + 1; continue; }
            }
        }
        // Reached for plain text and for a '<' that starts no known tag, so "1 < 2" survives
        // unchanged.
        pending.push_back(utf8[i]);
        ++i;
    }
    flush();
    return runs;
}

// Labels stay out of pointer hit tests unless a caller turns this on.
Text::Text() { raycastTarget = false; }

// Drops the cached layout as well as the mesh. The setters compare first, so assigning the same
// value again costs no rebuild.
void Text::Changed() {
    layoutValid_ = false;
    SetVerticesDirty();
}

void Text::setText(std::string t) { if (t != text_) { text_ = std::move(t); Changed(); } }
void Text::setFontSize(int s) { s = std::max(1, s); if (s != fontSize_) { fontSize_ = s; Changed(); } }
void Text::setFontStyle(FontStyle s) { if (s != style_) { style_ = s; Changed(); } }
void Text::setFont(std::shared_ptr<Font> regular, std::shared_ptr<Font> bold) {
    regular_ = std::move(regular);
    bold_ = std::move(bold);
    Changed();
}
void Text::setAlignment(TextAnchor a) { if (a != alignment_) { alignment_ = a; Changed(); } }
void Text::setHorizontalOverflow(HorizontalWrapMode m) { if (m != hWrap_) { hWrap_ = m; Changed(); } }
void Text::setVerticalOverflow(VerticalWrapMode m) { if (m != vWrap_) { vWrap_ = m; Changed(); } }
void Text::setLineSpacing(float s) { if (s != lineSpacing_) { lineSpacing_ = s; Changed(); } }
void Text::setSupportRichText(bool r) { if (r != rich_) { rich_ = r; Changed(); } }
void Text::setResizeTextForBestFit(bool b) { if (b != bestFit_) { bestFit_ = b; Changed(); } }
void Text::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    // The layout bakes the colour into each character, so it is built again.
    Changed();
}

void Text::setOutline(Color color, float width) {
    width = std::max(0.0f, width);
    if (color == outlineColor_ && width == outlineWidth_) return;
    outlineColor_ = color;
    outlineWidth_ = width;
    // The outline does not move characters, so the layout stays valid and just the mesh is
    // rebuilt.
    SetVerticesDirty();
}

// Pixels per layout unit. A positive walk scale wins over the canvas's own factor, and the floor
// keeps a canvas scaled to zero from giving a zero or negative result.
float Text::RasterScale() const {
    if (float w = detail::CurrentWalkScale(); w > 0.0f) return w;
    Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.0f;
    return s > 1e-3f ? s : 1e-3f;
}

// Compares with the values CurrentLayout stored: the scale decides the glyph pixel size, and the
// atlas generation tells whether the stored glyph coordinates still apply.
bool Text::MeshStale() {
    return RasterScale() != layoutScale_ || Font::atlasGeneration() != atlasGen_;
}

// Glyph pages are not bound here; OnPopulateMesh assigns them through textureRanges.
std::shared_ptr<Texture> Text::mainTexture() const { return Texture2D::white(); }

void Text::BuildChars(std::vector<Char>& out) const {
    out.clear();
    for (const TextRun& run : ParseRichText(text_, rich_)) {
        // A tag's colour replaces the text's colour but is multiplied by its alpha, so fading the
        // whole text also fades tagged parts.
        Color c = run.hasColor ? Color{run.color.r, run.color.g, run.color.b, run.color.a * color_.a} : color_;
        bool b = run.bold || style_ == FontStyle::Bold;
        for (char32_t cp : run.text) out.push_back({cp, c, b});
    }
}

// Breaks L.chars, which must already be filled, into lines at the given size; a maxWidth of 0
// turns wrapping off. It also fills in missing fonts, which is why other methods dereference
// regular_ and bold_ only after a layout.
void Text::LayoutAt(int size, float maxWidth, Layout& L) {
    if (!regular_) regular_ = Font::Default();
    if (!bold_) bold_ = Font::DefaultBold();
    float scale = RasterScale();
    L.fontSize = size;
    L.brokeWord = false;
    // Glyphs are rasterised at a whole pixel size and scaled back to units: size 14 at scale 1.5
    // gives 21 pixels and 0.667 units per pixel.
    L.pixelSize = std::max(1, static_cast<int>(std::lround(size * scale)));
    L.unitsPerPixel = static_cast<float>(size) / L.pixelSize;
    float upp = L.unitsPerPixel;
    Font& base = (style_ == FontStyle::Bold ? *bold_ : *regular_);
    L.lineHeight = base.LineHeight(L.pixelSize) * upp * lineSpacing_;
    L.ascent = base.Ascent(L.pixelSize) * upp;
    L.lines.clear();
    L.penX.assign(L.chars.size(), 0.0f);

    Line line;
    float pen = 0.0f;
    int lastSpace = -1;
    auto endLine = [&](int nextFirst) {
        L.lines.push_back(line);
        line = Line{};
        line.first = nextFirst;
        pen = 0.0f;
        lastSpace = -1;
    };
    const int n = static_cast<int>(L.chars.size());
    for (int i = 0; i < n; ++i) {
        const Char& ch = L.chars[i];
        if (ch.cp == U'\n') {
            // The newline belongs to neither line, as the next one starts after it.
            line.count = i - line.first;
            endLine(i + 1);
            continue;
        }
        Font& f = ch.bold ? *bold_ : *regular_;
        float adv = f.Glyph(ch.cp, L.pixelSize).advance * upp;
        if (i > line.first) adv += f.Kerning(L.chars[i - 1].cp, ch.cp, L.pixelSize) * upp;
        // Spaces may hang over the edge, and a line's first character is placed even if too wide,
        // so a line takes at least one character and the loop advances.
        if (maxWidth > 0 && pen + adv > maxWidth + 0.01f && i > line.first && ch.cp != U' ') {
            if (lastSpace > line.first) {
                // Break after the last space: the space ends the line, the word moves down.
                line.count = lastSpace - line.first;
                int next = lastSpace + 1;
                float shift = L.penX[next];
                endLine(next);
                for (int k = next; k < i; ++k) L.penX[k] -= shift;
                pen = i > next ? L.penX[i - 1] + (f.Glyph(L.chars[i - 1].cp, L.pixelSize).advance * upp) : 0.0f;
                // Recompute the pen from the moved characters' advances.
                pen = 0.0f;
                // Characters already placed on the old line start again from zero, leaving pen
                // where character i belongs.
                for (int k = next; k < i; ++k) {
                    L.penX[k] = pen;
                    Font& fk = L.chars[k].bold ? *bold_ : *regular_;
                    pen += fk.Glyph(L.chars[k].cp, L.pixelSize).advance * upp;
                }
            } else {
                // No usable space, so the word is cut before character i; best fit rejects sizes
                // that set brokeWord.
                line.count = i - line.first;
                endLine(i);
                L.brokeWord = true;
            }
        }
        if (ch.cp == U' ') lastSpace = i;
        L.penX[i] = pen;
        pen += adv;
        // Line width without trailing spaces.
        if (ch.cp != U' ') line.width = pen;
    }
    // The last line is closed outside the loop, so empty text still has one line and "a\n" has
    // two.
    line.count = n - line.first;
    L.lines.push_back(line);
    // Widths of lines that were cut at a space need recomputing from their characters.
    for (Line& ln : L.lines) {
        // Takes the rightmost edge of the visible characters, so trailing spaces do not push
        // centred or right-aligned lines aside.
        float w = 0.0f;
        for (int k = ln.first; k < ln.first + ln.count; ++k) {
            if (L.chars[k].cp == U' ' || L.chars[k].cp == U'\n') continue;
            Font& f = L.chars[k].bold ? *bold_ : *regular_;
            w = std::max(w, L.penX[k] + f.Glyph(L.chars[k].cp, L.pixelSize).advance * upp);
        }
        ln.width = w;
    }
}

Text::Layout& Text::CurrentLayout() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // layoutVersion() just returns a counter, so it is read after rect(): a layout pass triggered
    // there is then already counted.
    unsigned lv = rt ? rt->layoutVersion() : 0;
    float scale = RasterScale();
    if (layoutValid_ && lv == layoutRectVersion_ && scale == layoutScale_ && Font::atlasGeneration() == atlasGen_)
        return layout_;
    BuildChars(layout_.chars);
    float maxW = hWrap_ == HorizontalWrapMode::Wrap ? r.width : 0.0f;
    if (bestFit_ && r.height > 0) {
        // Binary search for the largest size that fits, relying on larger sizes fitting no better.
        // With limits 10 and 40 it tries 25, then 33 if that fits. best starts at the minimum,
        // which is used even when nothing fits.
        int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize), best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            LayoutAt(mid, maxW, layout_);
            float h = layout_.lines.size() * layout_.lineHeight;
            float w = 0.0f;
            for (const Line& ln : layout_.lines) w = std::max(w, ln.width);
            // A size that splits a word counts as too big while a smaller one keeps words whole.
            if (h <= r.height + 0.01f && w <= r.width + 0.01f && !layout_.brokeWord) { best = mid; lo = mid + 1; }
            else hi = mid - 1;
        }
        // The last size tried may have been rejected, so the chosen one is laid out again.
        LayoutAt(best, maxW, layout_);
    } else {
        LayoutAt(fontSize_, maxW, layout_);
    }
    // Alignment.
    int col = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
    // The anchor's number is read as a 3 by 3 grid, so its enumerators must stay in row order: 5
    // means row 1, column 2, middle right.
    float total = layout_.lines.size() * layout_.lineHeight;
    // y grows upward and top is the upper edge of the first line. A block 40 high centred on 0
    // starts at 20.
    layout_.top = row == 0 ? r.yMax() : row == 1 ? r.center().y + total * 0.5f : r.yMin() + total;
    for (Line& ln : layout_.lines)
        ln.x = col == 0 ? r.xMin() : col == 1 ? r.center().x - ln.width * 0.5f : r.xMax() - ln.width;
    layoutValid_ = true;
    layoutRectVersion_ = lv;
    layoutScale_ = scale;
    // Stored after the glyph lookups; if they advanced the generation, an earlier value would
    // force another rebuild on the next call.
    atlasGen_ = Font::atlasGeneration();
    return layout_;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    Layout& L = CurrentLayout();
    Rect r = rectTransform()->rect();
    float upp = L.unitsPerPixel;
    Texture* currentPage = nullptr;
    // The outline is eight offset copies laid down first, so the glyphs themselves sit on top.
    constexpr float kRing[9][2] = {{1, 0}, {0.7071f, 0.7071f}, {0, 1}, {-0.7071f, 0.7071f}, {-1, 0},
                                   {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}, {0, 0}};
    // Passes 0 to 7 are the outline copies and 8 the glyphs, so without an outline just the last
    // one runs.
    const int firstPass = outlineWidth_ > 0.0f ? 0 : 8;
    for (int pass = firstPass; pass < 9; ++pass) {
        const Vector2 shift{kRing[pass][0] * outlineWidth_, kRing[pass][1] * outlineWidth_};
        for (std::size_t li = 0; li < L.lines.size(); ++li) {
            const Line& ln = L.lines[li];
            float lineTop = L.top - li * L.lineHeight;
            // Drops lines whose bottom lies over half a unit below the rectangle, but keeps the
            // first. With line height 20, top 0 and yMin -50, the third line would end at -60 and
            // is cut.
            if (vWrap_ == VerticalWrapMode::Truncate && li > 0 && lineTop - L.lineHeight < r.yMin() - 0.5f) break;
            float baseline = lineTop - L.ascent;
            for (int k = ln.first; k < ln.first + ln.count; ++k) {
                const Char& ch = L.chars[k];
                if (ch.cp == U' ' || ch.cp == U'\n') continue;
                Font& f = ch.bold ? *bold_ : *regular_;
                const GlyphInfo& g = f.Glyph(ch.cp, L.pixelSize);
                if (!g.page) continue;
                // A new range starts at the current index count when the glyph page changes;
                // carrying currentPage across lines and passes keeps text on a single page to one
                // range.
                if (g.page.get() != currentPage) {
                    currentPage = g.page.get();
                    vh.textureRanges.push_back({vh.indices.size(), g.page});
                }
                float x = ln.x + L.penX[k] + shift.x;
                float x0 = x + g.x0 * upp, x1 = x + g.x1 * upp;
                float y0 = baseline + shift.y + g.y0 * upp, y1 = baseline + shift.y + g.y1 * upp;
                Color cc = ch.color;
                // Multiplied by the character's alpha so the outline fades together with its
                // glyph.
                if (pass < 8) cc = Color(outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a * ch.color.a);
                Color32 c = Color32::FromColor(cc);
                UIVertex q[4] = {MakeVertex({x0, y0}, {g.uv.xMin(), g.uv.yMin()}, c),
                                 MakeVertex({x0, y1}, {g.uv.xMin(), g.uv.yMax()}, c),
                                 MakeVertex({x1, y1}, {g.uv.xMax(), g.uv.yMax()}, c),
                                 MakeVertex({x1, y0}, {g.uv.xMax(), g.uv.yMin()}, c)};
                vh.AddQuad(q);
            }
        }
    }
}

// Lays out a temporary copy at fontSize_ without wrapping, so the cache is untouched and best fit
// is ignored. Newlines still split, and the widest line counts.
float Text::preferredWidth() {
    Layout tmp;
    BuildChars(tmp.chars);
    LayoutAt(fontSize_, 0.0f, tmp);
    float w = 0.0f;
    for (const Line& ln : tmp.lines) w = std::max(w, ln.width);
    return w;
}

// Uses the wrapped layout at the applied size and counts lines that truncation would hide.
float Text::preferredHeight() {
    Layout& L = CurrentLayout();
    return L.lines.size() * L.lineHeight;
}

Text::Extent Text::Measure() {
    Layout& L = CurrentLayout();
    const Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    Extent e;
    e.brokeWord = L.brokeWord;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool any = false;
    for (std::size_t li = 0; li < L.lines.size(); ++li) {
        const Line& ln = L.lines[li];
        const float lineTop = L.top - li * L.lineHeight;
        // Has to stay the same test as in OnPopulateMesh, or the measured box would not match the
        // lines drawn.
        if (vWrap_ == VerticalWrapMode::Truncate && li > 0 && lineTop - L.lineHeight < r.yMin() - 0.5f) {
            e.truncated = true;
            break;
        }
        // Blank lines add no ink but still take up their height.
        if (ln.width <= 0.0f) continue;
        // DejaVu's capitals reach about 0.73 em above the baseline, its descenders 0.24 below.
        const float baseline = lineTop - L.ascent;
        const float top = baseline + 0.73f * L.fontSize, bottom = baseline - 0.24f * L.fontSize;
        // The first inked line seeds the box, so the zero start values do not pull it toward the
        // origin.
        if (!any) { x0 = ln.x; x1 = ln.x + ln.width; y0 = bottom; y1 = top; any = true; }
        x0 = std::min(x0, ln.x);
        x1 = std::max(x1, ln.x + ln.width);
        y0 = std::min(y0, bottom);
        y1 = std::max(y1, top);
    }
    if (any) e.ink = Rect::MinMax(x0, y0, x1, y1);
    return e;
}

int Text::appliedFontSize() { return CurrentLayout().fontSize; }

int Text::lineCount() { return static_cast<int>(CurrentLayout().lines.size()); }

// Caret position in the first line, in the rectangle's local space. index counts laid-out
// characters, not bytes or tag text; from the line's end onward it gives the last character's
// right edge.
float Text::CaretX(int index) {
    Layout& L = CurrentLayout();
    if (L.lines.empty()) return 0.0f;
    const Line& ln = L.lines.front();
    if (index <= 0 || ln.count == 0) return ln.x;
    if (index < ln.first + ln.count) return ln.x + L.penX[index];
    int last = ln.first + ln.count - 1;
    Font& f = L.chars[last].bold ? *bold_ : *regular_;
    return ln.x + L.penX[last] + f.Glyph(L.chars[last].cp, L.pixelSize).advance * L.unitsPerPixel;
}

}  // namespace engine::ui
