#pragma once
// A text label: font, size, alignment, colour, wrapping, optional best fit, and the rich-text
// tags <color=#rrggbbaa>..</color> (or #rrggbb, or a colour name) and <b>..</b>.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Font;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

// One styled run of rich text.
struct TextRun {
    std::u32string text;
    Color color;
    bool hasColor = false;
    bool bold = false;
};
// Splits markup into runs; unknown or malformed tags stay as plain text.
std::vector<TextRun> ParseRichText(const std::string& utf8, bool richText);
std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);

class Text : public Graphic {
public:
    Text();
    const std::string& text() const { return text_; }
    void setText(std::string t);
    int fontSize() const { return fontSize_; }
    void setFontSize(int s);
    FontStyle fontStyle() const { return style_; }
    void setFontStyle(FontStyle s);
    // Regular and bold faces; the defaults are the game's fonts.
    void setFont(std::shared_ptr<Font> regular, std::shared_ptr<Font> bold = nullptr);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return hWrap_; }
    void setHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return vWrap_; }
    void setVerticalOverflow(VerticalWrapMode m);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s);
    bool supportRichText() const { return rich_; }
    void setSupportRichText(bool r);
    // Best fit: the largest size in [min, max] whose text fits the rectangle.
    bool resizeTextForBestFit() const { return bestFit_; }
    void setResizeTextForBestFit(bool b);
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 120;

    void setColor(Color c) override;
    bool bakesColor() const override { return true; }
    // A ring of the glyphs drawn behind them, width in local units (0: none); its alpha is
    // multiplied by each character's, so a faded text fades its outline with it.
    void setOutline(Color color, float width);
    float outlineWidth() const { return outlineWidth_; }
    Color outlineColor() const { return outlineColor_; }
    std::shared_ptr<Texture> mainTexture() const override;

    // Size the text needs without wrapping limits (width) / at the current width (height).
    float preferredWidth();
    float preferredHeight();
    // The size used in the last layout (differs from fontSize with best fit).
    int appliedFontSize();
    // Local x of the caret before character index (in code points of the visible text) on the
    // first line, and the line's vertical extent; for text fields.
    float CaretX(int index);
    // Number of visible lines after wrapping.
    int lineCount();
    // Where the laid-out letters sit, in local space: from the baseline's descenders to the
    // capitals' tops of every drawn line. For layout checks.
    struct Extent {
        Rect ink;
        bool brokeWord = false;  // a word was split across lines to fit the width
        bool truncated = false;  // lines past the rectangle's bottom are not drawn
    };
    Extent Measure();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool MeshStale() override;

private:
    struct Char {
        char32_t cp;
        Color color;
        bool bold;
    };
    struct Line {
        int first = 0, count = 0;
        float width = 0.0f;
        float x = 0.0f;  // left edge after alignment
    };
    struct Layout {
        std::vector<Char> chars;
        std::vector<Line> lines;
        std::vector<float> penX;  // per char, relative to its line start
        float lineHeight = 0.0f, ascent = 0.0f;
        int pixelSize = 0;
        int fontSize = 0;
        float unitsPerPixel = 1.0f;
        float top = 0.0f;  // first line's top after alignment
        bool brokeWord = false;  // a word too long for the width was split
    };
    void Changed();
    float RasterScale() const;
    void BuildChars(std::vector<Char>& out) const;
    void LayoutAt(int size, float maxWidth, Layout& out);
    Layout& CurrentLayout();

    std::string text_;
    int fontSize_ = 32;
    FontStyle style_ = FontStyle::Normal;
    std::shared_ptr<Font> regular_, bold_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode hWrap_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vWrap_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.0f;
    bool rich_ = true;
    bool bestFit_ = false;
    Color outlineColor_{0, 0, 0, 1};
    float outlineWidth_ = 0.0f;
    Layout layout_;
    bool layoutValid_ = false;
    unsigned layoutRectVersion_ = 0;
    float layoutScale_ = 0.0f;
    unsigned atlasGen_ = 0;
};

}  // namespace engine::ui
