#pragma once
// Lays text out in lines inside a box: proportional advances with kerning, wrapping at the
// box's width, alignment by TextAnchor. English breaks at spaces; Japanese may break
// between any two characters, except before closing marks and small kana (、。」っ...) and
// after opening brackets. A word wider than the box breaks between its letters. "\n"
// always starts a new line. Text that does not fit in height overflows the box as its
// anchor says (a middle anchor spills both ways).

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Canvas.h"

namespace engine {

class Font;

// Invalid bytes decode to U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

struct PlacedGlyph {
    int glyph = 0;
    char32_t codepoint = 0;
    glm::vec2 pen{0.0f};  // on the baseline, from the box's top-left, y down
};

struct TextLine {
    std::size_t first = 0;  // into TextLayout::glyphs
    std::size_t count = 0;
    float width = 0.0f;  // without trailing spaces
    float left = 0.0f;   // where the line starts in the box
    float baseline = 0.0f;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // spaces included, so a caret could find them
    std::vector<TextLine> lines;
    float lineHeight = 0.0f;
    glm::vec2 min{0.0f};  // the lines' extent in the box (may reach outside it)
    glm::vec2 max{0.0f};
};

struct TextStyle {
    float size = 48.0f;  // em size, in the same units as the box
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;  // times the font's own line height
};

TextLayout LayoutText(const Font& font, std::string_view utf8, glm::vec2 box, const TextStyle& style);

// A text is drawn at a whole number of pixels, up to half a pixel larger than its size on
// some screens: a box that must hold it is measured this much larger (half a pixel at 17).
inline constexpr float kTextSizeMargin = 1.03f;

}  // namespace engine
