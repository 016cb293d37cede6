/*
 * Turns UTF-8 text into positioned glyphs in three passes. The text is decoded and each
 * character's glyph and advance are looked up once; then the characters are cut into line ranges;
 * then each range is placed along its baseline and shifted sideways by its alignment. The glyph
 * and advance arrays share the decoded text's indices, so all passes speak of the same character
 * by the same number. Both the cutting and the placing take kerning from one helper, so a line is
 * drawn as wide as it was measured.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace engine {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Japanese line-breaking rules (kinsoku): these never start a line...
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kMarks =
        U"、。，．・：；？！ー―‐〜～）」』】〕〉》〙〗〟｝］ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ々〻ゝゞヽ"
        U"ヾ"
        U")]}.,;:!?%'\"";
    return kMarks.find(c) != std::u32string_view::npos;
}

// ...and these never end one.
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kMarks = U"（「『【〔〈《〘〖〝｛［([{";
    return kMarks.find(c) != std::u32string_view::npos;
}

// May a line end between text[i - 1] and text[i]?
bool CanBreakBefore(const std::u32string& text, std::size_t i) {
    // Needs i of at least 1. The prohibitions come first, so a closing mark stays with its word
    // even after a wide character, where a break would otherwise be allowed.
    const char32_t before = text[i - 1], at = text[i];
    if (IsSpace(at)) return false;  // spaces stay on the line they end
    if (NoLineStart(at) || NoLineEnd(before)) return false;
    return IsSpace(before) || IsWide(before) || IsWide(at);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Checked before any following byte is read, so a sequence cut off by the end of the text
        // is not read past it. For E3 81 82, c goes 3, 0xC1, 0x3042.
        bool valid = i + extra < n;
        for (int k = 1; valid && k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (s[i + k] & 0x3F);
        }
        // The smallest value that needs each number of following bytes; anything lower is an
        // overlong form. C0 80 decodes to 0, below 0x80, and is refused. Only one byte is then
        // skipped, so the 80 is looked at again and gives a second U+FFFD.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (!valid || c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextLayout LayoutText(const Font& font, std::string_view utf8, glm::vec2 box, const TextStyle& style) {
    TextLayout layout;
    const std::u32string text = DecodeUtf8(utf8);
    const float size = std::max(style.size, 0.0f);
    const float ascent = font.Ascent(size), descent = font.Descent(size);
    layout.lineHeight = (ascent + descent + font.LineGap(size)) * std::max(style.lineSpacing, 0.1f);
    const bool wrap = style.wrap && box.x > 0.0f;

    std::vector<int> glyphs(text.size());
    std::vector<float> advances(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A newline gets placeholders, which keep both arrays in step with the text; no range ever
        // includes it.
        glyphs[i] = text[i] == U'\n' ? 0 : font.GlyphIndex(text[i]);
        advances[i] = text[i] == U'\n' ? 0.0f : font.Advance(glyphs[i], size);
    }
    // The first character of a line has no neighbour to kern with, even though the text has a
    // character before it.
    auto kern = [&](std::size_t i, std::size_t lineStart) {
        return i > lineStart ? font.Kerning(glyphs[i - 1], glyphs[i], size) : 0.0f;
    };

    // Lines as [begin, end) ranges of the text.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    std::size_t start = 0;
    // Each turn adds one range, and the last is added even when it is empty: empty text makes one
    // line, and "a\n" makes two.
    while (true) {
        float x = 0.0f;
        std::size_t lastBreak = 0;
        std::size_t i = start;
        bool wrapped = false;
        for (; i < text.size() && text[i] != U'\n'; ++i) {
            if (i > start && CanBreakBefore(text, i)) lastBreak = i;
            const float advance = advances[i] + kern(i, start);
            // Spaces never cause a wrap, so they may hang past the edge. Requiring i > start keeps
            // at least one character on a line, without which a box narrower than a letter would
            // loop forever.
            if (wrap && i > start && !IsSpace(text[i]) && x + advance > box.x + 1e-3f) {
                // With advances of 10, no kerning and a box of 45, "ab cd" overflows at d, but the
                // cut goes back to c: the lines are "ab " and "cd". With no break found, the cut
                // falls at the overflowing character.
                std::size_t cut = lastBreak > start ? lastBreak : i;
                // A forced break still keeps a closing mark with the character before it.
                if (cut == i && NoLineStart(text[i]) && i - 1 > start) cut = i - 1;
                ranges.emplace_back(start, cut);
                start = cut;
                while (start < text.size() && text[start] == U' ') ++start;
                if (start < text.size() && text[start] == U'\n') ++start;  // the wrap already ended the line
                wrapped = true;
                break;
            }
            x += advance;
        }
        if (wrapped) continue;
        ranges.emplace_back(start, i);
        if (i >= text.size()) break;
        start = i + 1;  // past the '\n'
    }

    const float total = layout.lineHeight * static_cast<float>(ranges.size());
    float top = 0.0f;
    switch (style.anchor) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            // Negative when the lines are taller than the box: 90 in a box of 60 starts at -15.
            top = (box.y - total) * 0.5f;
            break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            top = box.y - total;
            break;
        default:
            break;
    }
    // Baseline within a line: the height beyond ascent and descent is split evenly above and
    // below. A line height of 30 with ascent 18 and descent 6 gives 3 + 18 = 21.
    const float inLine = (layout.lineHeight - ascent - descent) * 0.5f + ascent;
    // The x bounds start crossed, min at the right edge and max at the left, so that the lines
    // alone decide them below.
    layout.min = {box.x, top};
    layout.max = {0.0f, top + total};
    for (std::size_t l = 0; l < ranges.size(); ++l) {
        const auto [begin, end] = ranges[l];
        TextLine line;
        line.first = layout.glyphs.size();
        line.baseline = top + layout.lineHeight * static_cast<float>(l) + inLine;
        float x = 0.0f;
        for (std::size_t i = begin; i < end; ++i) {
            x += kern(i, begin);
            layout.glyphs.push_back({glyphs[i], text[i], {x, line.baseline}});
            x += advances[i];
            // Taken only at visible characters, so trailing spaces keep their glyphs but do not
            // push centred or right-aligned text to the left.
            if (!IsSpace(text[i])) line.width = x;
        }
        line.count = layout.glyphs.size() - line.first;
        switch (style.anchor) {
            case TextAnchor::UpperCenter:
            case TextAnchor::MiddleCenter:
            case TextAnchor::LowerCenter:
                line.left = (box.x - line.width) * 0.5f;
                break;
            case TextAnchor::UpperRight:
            case TextAnchor::MiddleRight:
            case TextAnchor::LowerRight:
                line.left = box.x - line.width;
                break;
            default:
                break;
        }
        // The shift has to wait until here: the left edge depends on the width, known only after
        // the whole line is placed.
        for (std::size_t g = line.first; g < layout.glyphs.size(); ++g) layout.glyphs[g].pen.x += line.left;
        layout.min.x = std::min(layout.min.x, line.left);
        layout.max.x = std::max(layout.max.x, line.left + line.width);
        layout.lines.push_back(line);
    }
    if (layout.min.x > layout.max.x) layout.min.x = layout.max.x = 0.0f;
    return layout;
}

}  // namespace engine
