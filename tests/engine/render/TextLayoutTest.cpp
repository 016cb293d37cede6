#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"

namespace engine {
namespace {

constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

// The helpers dereference font_ unchecked. That holds because a skip in SetUp keeps the test body
// from running.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = Font::Load(kIpaGothic);
        if (!font_) GTEST_SKIP() << "IPA P Gothic is not installed";
    }
    // The text of each line, spaces at the ends included as laid out.
    std::vector<std::u32string> Lines(const TextLayout& layout) const {
        std::vector<std::u32string> lines;
        for (const TextLine& line : layout.lines) {
            std::u32string text;
            // Reads the glyphs from first up to first + count, so a line's text comes from the
            // laid-out glyphs and not from the input string.
            for (std::size_t i = line.first; i < line.first + line.count; ++i) text += layout.glyphs[i].codepoint;
            lines.push_back(text);
        }
        return lines;
    }
    // A zero box means no wrapping, so lines[0] is the whole text as long as it contains no line
    // break.
    float Width(std::string_view text, float size = 40.0f) const {
        return LayoutText(*font_, text, {0, 0}, {size, TextAnchor::UpperLeft, false, 1.0f}).lines[0].width;
    }
    // The size is 40, the same as Width's default; a box built from Width only fits what Lay
    // produces while the two agree.
    TextLayout Lay(std::string_view text, glm::vec2 box, TextAnchor anchor = TextAnchor::UpperLeft) const {
        return LayoutText(*font_, text, box, {40.0f, anchor, true, 1.0f});
    }

    std::shared_ptr<const Font> font_;
};

}  // namespace

TEST_F(TextLayoutTest, AdvancesAreProportional) {
    EXPECT_LT(Width("iiii"), Width("WWWW") * 0.6f);
    EXPECT_NEAR(Width("ab") + Width("cd"), Width("abcd"), 1.0f);
    // Japanese is full width: about one em each.
    EXPECT_NEAR(Width("畳の部屋"), 4 * 40.0f, 8.0f);
}

TEST_F(TextLayoutTest, EnglishWrapsAtSpacesAndNeverPastTheBox) {
    // The wider of the two expected lines plus 2 for rounding. The assertion after it makes sure a
    // third word does not fit, without which the expected breaks would be wrong.
    const float box = std::max(Width("the quick"), Width("brown fox")) + 2.0f;
    ASSERT_GT(Width("brown fox jumps"), box);
    const TextLayout layout = Lay("the quick brown fox jumps", {box, 500});
    // The space at a break stays with the line it ends.
    EXPECT_EQ(Lines(layout), (std::vector<std::u32string>{U"the quick ", U"brown fox ", U"jumps"}));
    for (const TextLine& line : layout.lines) EXPECT_LE(line.width, box);
    EXPECT_EQ(layout.lines[1].baseline - layout.lines[0].baseline, layout.lineHeight);

    // A word longer than the box breaks between letters rather than overflowing.
    const TextLayout word = Lay("Supercalifragilistic", {Width("Super") + 1.0f, 500});
    EXPECT_GT(word.lines.size(), 2u);
    for (const TextLine& line : word.lines) EXPECT_LE(line.width, Width("Super") + 1.0f);
    // Explicit line breaks always count, and no box at all means no wrapping.
    EXPECT_EQ(Lines(Lay("one\ntwo", {1000, 500})), (std::vector<std::u32string>{U"one", U"two"}));
    EXPECT_EQ(Lay("a long line that would wrap", {0, 0}).lines.size(), 1u);
}

TEST_F(TextLayoutTest, JapaneseBreaksBetweenCharactersButKeepsPunctuationInPlace) {
    // Five characters fit on a line; the sixth, "。", may not start the next one, so it
    // takes "お" down with it.
    const float fiveWide = Width("あいうえお") + 1.0f;
    // Eleven characters without any space split 5, 5 and 1.
    EXPECT_EQ(Lines(Lay("あいうえおかきくけこさ", {fiveWide, 500})),
              (std::vector<std::u32string>{U"あいうえお", U"かきくけこ", U"さ"}));
    EXPECT_EQ(Lines(Lay("あいうえお。かき", {fiveWide, 500})), (std::vector<std::u32string>{U"あいうえ", U"お。かき"}));
    // An opening bracket stays with what follows it.
    const TextLayout bracket = Lay("あいうえ「鍵」です", {fiveWide, 500});
    // By count the bracket would be the fifth character and fit, but it would then end the line,
    // so it moves down.
    EXPECT_EQ(Lines(bracket)[0], U"あいうえ");
    EXPECT_EQ(Lines(bracket)[1].front(), U'「');
    // English inside Japanese is kept whole; the line may break on either side of it.
    const TextLayout mixed = Lay("鍵はkeyだ", {Width("鍵はke") + 1.0f, 500});
    // The box ends inside the word, after "ke", so the break goes back to before the "k".
    EXPECT_EQ(Lines(mixed), (std::vector<std::u32string>{U"鍵は", U"keyだ"}));
    // About seven characters to a line. The exact lines are not spelled out; only the rule about
    // what may start one is checked.
    for (const std::u32string& line :
         Lines(LayoutText(*font_, "畳の部屋から脱出しよう。鍵はどこかに隠されています。", {fiveWide * 1.5f, 900},
                          {40.0f, TextAnchor::UpperLeft, true, 1.0f})))
        for (char32_t mark : {U'。', U'、'}) EXPECT_NE(line.front(), mark);
}

TEST_F(TextLayoutTest, AnchorsPlaceLinesInTheBox) {
    const glm::vec2 box(600, 300);
    const float width = Width("Hint");
    struct Case {
        TextAnchor anchor;
        float left;    // of the line
        float middle;  // of the text block, vertically
    };
    const float lineHeight = Lay("Hint", box).lineHeight;
    // Layout y runs down from the top of the box. A text 80 wide would start at 0, 260 or 520 for
    // left, centre or right, and the middle of a lower line lies half a line above 300.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, lineHeight / 2},       {TextAnchor::UpperCenter, (600 - width) / 2, lineHeight / 2},
        {TextAnchor::MiddleRight, 600 - width, 150},      {TextAnchor::MiddleCenter, (600 - width) / 2, 150},
        {TextAnchor::LowerLeft, 0, 300 - lineHeight / 2}, {TextAnchor::LowerRight, 600 - width, 300 - lineHeight / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const TextLayout layout = Lay("Hint", box, c.anchor);
        EXPECT_NEAR(layout.lines[0].left, c.left, 1e-3f);
        EXPECT_NEAR(layout.glyphs[0].pen.x, c.left, 1e-3f);
        EXPECT_NEAR((layout.min.y + layout.max.y) / 2, c.middle, 1e-3f);
    }
    // Several centred lines are each centred on their own.
    const TextLayout two = Lay("a\nlonger line", box, TextAnchor::MiddleCenter);
    // The lines differ in width but share the centre 300, half of 600; shifting the block as a
    // whole would leave the shorter line off centre.
    EXPECT_NEAR(two.lines[0].left + two.lines[0].width / 2, 300, 1e-3f);
    EXPECT_NEAR(two.lines[1].left + two.lines[1].width / 2, 300, 1e-3f);
}

TEST(Utf8, DecodesAndReplacesWhatIsBroken) {
    EXPECT_EQ(DecodeUtf8("a畳🙂"), U"a畳🙂");
    // The literal is split because "\xffb" would be read as one longer hex escape.
    EXPECT_EQ(DecodeUtf8("a\xff"
                         "b"),
              U"a\uFFFDb");
    // Here and below each rejected byte gives its own U+FFFD, not one for the whole sequence: two
    // bytes give two marks, three give three.
    EXPECT_EQ(DecodeUtf8("\xe7\x95"), U"\uFFFD\uFFFD");            // cut short
    EXPECT_EQ(DecodeUtf8("\xc0\xaf"), U"\uFFFD\uFFFD");            // overlong
    EXPECT_EQ(DecodeUtf8("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
}

TEST(FontFallback, AMissingFontIsReportedOnceAndAnotherStandsIn) {
    Logger logger;
    {
        // Each block has its own capture, so the count of one error applies to a single load.
        LogCapture log(logger);
        const std::shared_ptr<const Font> font = Font::LoadGameFont(
            logger, {"/no/such/font.ttf",
                     {"/no/such/either.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", kIpaGothic},
                     {}});
        if (font) {
            EXPECT_EQ(font->name(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
            // Two paths fail before a font is found, yet there is one error, and it names the font
            // first asked for.
            ASSERT_EQ(log.ErrorTexts().size(), 1u);
            EXPECT_NE(log.ErrorTexts()[0].find("/no/such/font.ttf"), std::string::npos);
            EXPECT_NE(log.ErrorTexts()[0].find("instead"), std::string::npos);
        }
    }
    {
        LogCapture log(logger);
        EXPECT_EQ(Font::LoadGameFont(logger, {"/no/such/font.ttf", {"/no/such/either.ttf"}, {}}), nullptr);
        ASSERT_EQ(log.ErrorTexts().size(), 1u);
        EXPECT_NE(log.ErrorTexts()[0].find("texts are not drawn"), std::string::npos);
    }
    EXPECT_EQ(Font::FromBytes("not a font at all, just some text that is long enough to look", "x"), nullptr);
}

TEST_F(TextLayoutTest, AtlasKeepsGlyphsAndGrowsWithoutMovingThem) {
    // Starts 64 pixels a side and may grow to 256.
    GlyphAtlas atlas(64, 256);
    const GlyphAtlas::Slot* a = atlas.Get(*font_, font_->GlyphIndex(U'畳'), 24);
    ASSERT_NE(a, nullptr);
    ASSERT_GT(a->size.x, 0);
    // A copy, so that the place and size from before the growth can be compared afterwards.
    const GlyphAtlas::Slot first = *a;
    EXPECT_EQ(atlas.Get(*font_, font_->GlyphIndex(U'畳'), 24), a);
    EXPECT_NE(atlas.Get(*font_, font_->GlyphIndex(U'畳'), 25), a);  // another size is another glyph
    // A space has a slot of size zero, which is different from the null that stands for failure.
    EXPECT_EQ(atlas.Get(*font_, font_->GlyphIndex(U' '), 24)->size, glm::ivec2(0));
    std::vector<std::uint8_t> pixels;
    // Collects the fourth byte of each pixel in the slot. It asks the atlas for its bitmap on
    // every call, so it also reads the right one after growth.
    auto copy = [&](const GlyphAtlas::Slot& s) {
        std::vector<std::uint8_t> out;
        for (int y = 0; y < s.size.y; ++y)
            for (int x = 0; x < s.size.x; ++x) out.push_back(atlas.bitmap().At(s.origin.x + x, s.origin.y + y)[3]);
        return out;
    };
    pixels = copy(first);
    // Proves the glyph was really drawn; two blank copies would also compare equal further down.
    EXPECT_GT(*std::max_element(pixels.begin(), pixels.end()), 200);

    const int generation = atlas.generation();
    // Forty glyphs of roughly 24 x 24 need about 23,000 pixels and 64 x 64 has 4,096, so the atlas
    // must grow.
    for (char32_t c = U'あ'; c < U'あ' + 40; ++c) ASSERT_NE(atlas.Get(*font_, font_->GlyphIndex(c), 24), nullptr);
    EXPECT_GT(atlas.generation(), generation);
    EXPECT_GT(atlas.bitmap().width * atlas.bitmap().height, 64 * 64);
    EXPECT_EQ(atlas.clears(), 0);
    EXPECT_EQ(copy(first), pixels);  // still where it was
    EXPECT_TRUE(atlas.dirty());
    atlas.MarkClean();
    EXPECT_FALSE(atlas.dirty());

    // Beyond the largest size it starts over rather than fail.
    for (char32_t c = U'一'; c < U'一' + 400; ++c) ASSERT_NE(atlas.Get(*font_, font_->GlyphIndex(c), 24), nullptr);
    EXPECT_GT(atlas.clears(), 0);
    EXPECT_LE(atlas.bitmap().width, 256);
}

}  // namespace engine
