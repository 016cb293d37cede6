/*
 * Feeds DrawingLibrary with JSON text, files and folders, and judges it by the pixels it returns
 * and the errors it logs. Loading checks the outline of a file, while a drawing's body is parsed
 * when Find, Get or CheckAll first needs it, so the tests ask for a drawing before they expect its
 * mistakes to be logged. A LogCapture adds up errors for as long as it lives, so a later count in
 * a test includes the earlier ones. Exact colours are compared well inside or outside a shape, and
 * tolerances are used where rounding or antialiasing has a say.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/DrawingLibrary.h"
#include "engine/render/Font.h"
#include "engine/render/Rasteriser.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFonts.h"

namespace engine {
namespace {

// "shapes" gives its own pixel size, twice its units. The other three leave it out and come out at
// one pixel per unit, so the checks below read their coordinates directly. They also have no
// background, which makes untouched pixels transparent.
constexpr const char* kDrawings = R"({
  // comments are allowed
  "drawings": {
    "shapes": {
      "size": [100, 50], "pixels": [200, 100], "background": "#000000",
      "ops": [
        { "rect": [0, 0, 20, 20], "radius": 4, "fill": "#ff0000" },
        { "circle": [50, 25, 10], "fill": [0, 1, 0] },
        { "ellipse": [80, 25, 8, 4], "stroke": "#0000ff", "width": 2 },
        { "line": [0, 45, 100, 45], "stroke": "#ffffff80", "width": 2 },
        { "polygon": [[30, 40], [40, 30], [40, 40]], "fill": "#ffff00" }
      ]
    },
    "copies": {
      "size": [40, 10],
      "ops": [ { "group": [ { "rect": [0, 0, 5, 10], "fill": "#fff" } ], "repeat": [4, 1], "step": [10, 0] } ]
    },
    "turned": {
      "size": [20, 20],
      "ops": [ { "group": [ { "rect": [0, 0, 10, 2], "fill": "#fff" } ], "translate": [10, 10], "rotate": 90 } ]
    },
    "faded": {
      "size": [10, 10], "slice": [2, 3, 4, 5],
      "ops": [ { "rect": [0, 0, 10, 10], "opacity": 0.5,
                 "fill": { "linear": [0, 0, 10, 0], "stops": [[0, "#ff0000"], [1, "#0000ff"]] } } ]
    }
  }
})";

glm::vec4 Pixel(const Bitmap& b, int x, int y) { return b.Get(x, y); }

}  // namespace

TEST(DrawingLibrary, RasterisesShapesAtTheirPixelSize) {
    Logger logger;
    DrawingLibrary library(logger);
    LogCapture log(logger);
    ASSERT_TRUE(library.LoadText(kDrawings, "test.json"));
    EXPECT_TRUE(log.ErrorTexts().empty());
    // Names are sorted, not in the order of the file, where "shapes" comes first.
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"copies", "faded", "shapes", "turned"}));

    const Bitmap* shapes = library.Get("shapes");
    ASSERT_NE(shapes, nullptr);
    ASSERT_EQ(shapes->width, 200);  // two pixels per unit
    ASSERT_EQ(shapes->height, 100);
    // Pixel coordinates are twice the drawing's units and the sample lies at the pixel's centre.
    // Pixel (1, 1) is at unit (0.75, 0.75), about 4.6 from the corner's centre at (4, 4) and so
    // outside its radius of 4. Pixel row 28 is at 14.25, above the circle's top at 15. The
    // ellipse's right edge is at 80 + 8 = 88 units, pixel 176, with a stroke from 174 to 178.
    EXPECT_EQ(Pixel(*shapes, 20, 20), glm::vec4(1, 0, 0, 1));   // inside the red rect
    EXPECT_EQ(Pixel(*shapes, 1, 1), glm::vec4(0, 0, 0, 1));     // its rounded corner shows the background
    EXPECT_EQ(Pixel(*shapes, 100, 50), glm::vec4(0, 1, 0, 1));  // the circle's centre
    EXPECT_EQ(Pixel(*shapes, 100, 28), glm::vec4(0, 0, 0, 1));  // just outside it
    EXPECT_GT(Pixel(*shapes, 176, 50).z, 0.9f);                 // the ellipse's stroke at rx = 8
    EXPECT_EQ(Pixel(*shapes, 160, 50), glm::vec4(0, 0, 0, 1));  // its inside is not filled
    // The line is 2 units wide around y = 45, so it covers pixel rows 88 to 91. Its alpha of 0x80
    // is 128 / 255, about 0.502, over black.
    EXPECT_NEAR(Pixel(*shapes, 100, 90).x, 0.5f, 0.01f);        // the half-white line
    // Unit (38.25, 38.25) is past the slanted edge, where x + y = 70, and short of 40 both ways.
    EXPECT_EQ(Pixel(*shapes, 76, 76), glm::vec4(1, 1, 0, 1));   // in the triangle

    const Bitmap* copies = library.Get("copies");
    for (int i = 0; i < 4; ++i) {
        // Copy i fills x from 10i to 10i + 5. For i = 2 that is 20 to 25, so pixel 22 is covered
        // and pixel 27 falls in the gap.
        EXPECT_EQ(Pixel(*copies, i * 10 + 2, 5).w, 1.0f) << i;
        EXPECT_EQ(Pixel(*copies, i * 10 + 7, 5).w, 0.0f) << i;
    }
    const Bitmap* turned = library.Get("turned");  // the bar now hangs down from the centre
    // The turn happens about the group's own origin, before the move to (10, 10). The bar then
    // covers x from 8 to 10 and y from 10 to 20. Pixel (15, 11) would be covered if the rotation
    // were left out.
    EXPECT_EQ(Pixel(*turned, 9, 15).w, 1.0f);
    EXPECT_EQ(Pixel(*turned, 15, 11).w, 0.0f);

    const Bitmap* faded = library.Get("faded");
    // The centre of pixel 0 is 5% along the gradient, nearly pure red, and that of pixel 9 is 95%
    // along, nearly pure blue. The alpha is the operation's opacity, as nothing lies beneath it.
    EXPECT_NEAR(Pixel(*faded, 0, 5).w, 0.5f, 0.01f);
    EXPECT_GT(Pixel(*faded, 0, 5).x, 0.45f);
    EXPECT_GT(Pixel(*faded, 9, 5).z, 0.4f);
    EXPECT_EQ(library.Find("faded")->slice, glm::vec4(2, 3, 4, 5));
    EXPECT_EQ(library.Get("faded"), faded);  // kept, not drawn again
}

TEST(DrawingLibrary, DrawsTextAsFilledGlyphs) {
    Logger logger;
    const std::shared_ptr<const Font> font = Font::LoadGameFont(logger, game::testing::TestFontPaths(logger));
    if (!font) GTEST_SKIP() << "no font on this machine";
    DrawingLibrary library(logger);
    library.SetFont(font);
    ASSERT_TRUE(library.LoadText(R"({ "drawings": { "label": { "size": [200, 60], "ops": [
        { "text": "畳 Tatami", "rect": [0, 0, 200, 60], "size": 40, "fill": "#ffffff" } ] } } })",
                                 "text.json"));
    const Bitmap* label = library.Get("label");
    ASSERT_NE(label, nullptr);
    int inked = 0, soft = 0;
    for (int y = 0; y < label->height; ++y)
        for (int x = 0; x < label->width; ++x) {
            const float a = label->Get(x, y).w;
            // The two counts overlap: an alpha of 0.7 adds to both. Inked pixels show that glyphs
            // were filled, and soft ones that their edges were blended and not cut to on or off.
            inked += a > 0.5f;
            soft += a > 0.05f && a < 0.95f;
        }
    EXPECT_GT(inked, 400);
    EXPECT_GT(soft, 100);  // antialiased edges
    // Centred: nothing in the outer columns.
    for (int y = 0; y < label->height; ++y) EXPECT_EQ(label->Get(1, y).w, 0.0f);
}

TEST(DrawingLibrary, ReportsBadDataWithFileDrawingAndOperation) {
    Logger logger;
    // The expected text is a fragment of the message. The file and drawing name around it are the
    // same for each case and are checked apart.
    struct Case {
        const char* drawing;
        const char* expected;
    };
    // In the case of nested repeats, the outer group makes 200 x 100 = 20000 copies, exactly the
    // limit and so allowed. The inner repeat doubles that to 40000, which is why the error names
    // the inner group and not the outer one.
    const Case cases[] = {
        {R"({ "size": [10, 10], "ops": [ { "rect": [0, 0, 1, 1], "fil": "#fff" } ] })", "ops[0]: unknown key \"fil\""},
        {R"({ "ops": [] })", "needs a \"size\""},
        {R"({ "size": [10, -1], "ops": [] })", "size: must be positive"},
        {R"({ "size": [10, 10], "pixels": [100000, 10], "ops": [] })", "pixels: must be from 1 to 4096"},
        {R"({ "size": [10, 10], "ops": [ { "circle": [1, 2], "fill": "#fff" } ] })",
         "ops[0].circle: expected a list of 3 numbers"},
        {R"({ "size": [10, 10], "ops": [ { "rect": [0, 0, 1, 1], "fill": "#ggg" } ] })",
         "ops[0].fill: expected a colour"},
        {R"({ "size": [10, 10], "ops": [ { "line": [0, 0, 1, 1], "fill": "#fff" } ] })", "no inside to fill"},
        {R"({ "size": [10, 10], "ops": [ { "rect": [0, 0, 1, 1] } ] })", "draws nothing"},
        {R"({ "size": [10, 10], "ops": [ { "rect": [0, 0, 1, 1], "circle": [1, 1, 1], "fill": "#fff" } ] })",
         "more than one shape"},
        {R"({ "size": [10, 10], "ops": [ { "group": [ { "polygon": [[0, 0]], "fill": "#fff" } ] } ] })",
         "ops[0].group[0].polygon: expected a list of at least 3 points"},
        {R"({ "size": [10, 10], "ops": [ { "text": "a", "rect": [0, 0, 5, 5], "align": "Middle" } ] })",
         "ops[0].align: expected a TextAnchor name"},
        {R"({ "size": [10, 10], "ops": [ { "rect": [0, 0, 1, 1], "stroke": { "linear": [0, 0, 1, 1] } } ] })",
         "a gradient needs"},
        {R"({ "size": [10, 10], "ops": [ { "repeat": [200, 100], "group": [
              { "repeat": [2, 1], "group": [ { "rect": [0, 0, 1, 1], "fill": "#fff" } ] } ] } ] })",
         "ops[0].group[0].repeat: too many copies with the groups around it (at most 20000)"},
        // Numbers past a float's range would be infinities in the picture.
        {R"({ "size": [10, 10], "ops": [ { "rect": [0, 0, 1e39, 1], "fill": "#fff" } ] })",
         "ops[0].rect: expected a list of 4 numbers"},
        {R"({ "size": [10, 10], "pixels": [1e30, 10], "ops": [] })", "pixels: must be from 1 to 4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawing);
        // A new library and capture for each case start the error count at zero, so one mistake
        // must give exactly one error with no others following from it.
        DrawingLibrary library(logger);
        LogCapture log(logger);
        // The case supplies the whole object for "bad", and the tail closes the list of drawings
        // and the document. "good" comes first in the same text to show that a bad neighbour does
        // not take it down.
        const std::string text =
            std::string(R"({ "drawings": { "good": { "size": [4, 4], "ops": [] }, "bad": )") + c.drawing + " } }";
        EXPECT_TRUE(library.LoadText(text, "art/bad.json"));  // the file's shape is sound
        // The load above succeeded because bodies are not parsed there. This call parses them, and
        // so brings out the error counted next.
        EXPECT_FALSE(library.CheckAll());
        ASSERT_EQ(log.ErrorTexts().size(), 1u);
        const std::string error = log.ErrorTexts()[0];
        EXPECT_NE(error.find("art/bad.json: drawing \"bad\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(library.Get("good"), nullptr);  // the rest of the file still loads
    }
}

// Drawings are parsed when first wanted: a file's own shape is checked as it loads, a
// drawing's contents when it is first drawn, both with positions in the file.
TEST(DrawingLibrary, FindsMistakesWhereTheyAreWhenDrawingsAreParsedLate) {
    Logger logger;
    {
        DrawingLibrary library(logger);
        LogCapture log(logger);
        EXPECT_FALSE(library.LoadText("{ \"drawings\": {\n  \"a\": { \"size\": [1, 1], \"ops\": [] }\n  \"b\": {} } }",
                                      "art/comma.json"));
        ASSERT_EQ(log.ErrorTexts().size(), 1u);
        EXPECT_EQ(log.ErrorTexts()[0], "art/comma.json:3:3: expected ',' or '}' after the member");
    }
    DrawingLibrary library(logger);
    LogCapture log(logger);
    // The brace in the comment and the brackets inside the "later" text must not count when the
    // end of a body is sought, or the drawings would be split in the wrong places.
    const std::string text =
        "{ \"drawings\": {\n"
        "  // a comment with a brace }\n"
        "  \"good\": { \"size\": [2, 2], \"background\": \"#ff0000\", \"ops\": [] },\n"
        "  \"typo\": { \"size\": [2 2], \"ops\": [] },\n"
        "  \"later\": { \"size\": [2, 2], \"ops\": [ { \"text\": \"} ]\", \"at\": [1, 1] } ] } } }";
    ASSERT_TRUE(library.LoadText(text, "art/late.json"));
    EXPECT_TRUE(log.ErrorTexts().empty());
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"good", "later", "typo"}));
    // The first request for "typo" parses it and logs the error. Names listed it before that, so a
    // listed name can still turn out to have no drawing.
    EXPECT_EQ(library.Find("typo"), nullptr);
    ASSERT_EQ(log.ErrorTexts().size(), 1u);
    // Finding the text at index 0 means that the message starts with it. Column 24 is the second 2
    // in "[2 2]", where a comma was due, counted in the whole file and not in the drawing's body.
    EXPECT_EQ(log.ErrorTexts()[0].rfind("art/late.json:4:24:", 0), 0u) << log.ErrorTexts()[0];
    EXPECT_NE(library.Find("later"), nullptr);

    // A newer definition that turns out bad leaves the one before it.
    ASSERT_TRUE(library.LoadText(R"({ "drawings": { "good": { "size": [-2, 2], "ops": [] } } })", "art/newer.json"));
    // The load succeeds as the negative size is not seen yet. This request parses the newer body,
    // logs its error and falls back to the red drawing from the first file.
    ASSERT_NE(library.Get("good"), nullptr);
    EXPECT_EQ(library.Get("good")->Get(0, 0), glm::vec4(1, 0, 0, 1));
    // One error for "typo" and one for the newer "good". The repeated requests for "good" add
    // none.
    EXPECT_EQ(log.ErrorTexts().size(), 2u);
    // A mistake already logged still makes the check fail, so the result does not depend on which
    // drawings were asked for before.
    EXPECT_FALSE(library.CheckAll());
}

TEST(DrawingLibrary, UnreadableFilesAndUnknownNamesAreReportedNotFatal) {
    Logger logger;
    DrawingLibrary library(logger);
    LogCapture log(logger);
    EXPECT_FALSE(library.LoadText("{ \"drawings\": { ", "broken.json"));
    ASSERT_EQ(log.ErrorTexts().size(), 1u);
    // Only the start is compared: the line is certain, while the column and wording are left open.
    EXPECT_EQ(log.ErrorTexts()[0].rfind("broken.json:1:", 0), 0u) << log.ErrorTexts()[0];
    EXPECT_FALSE(library.LoadText("[1, 2]", "list.json"));
    EXPECT_FALSE(library.LoadFile("/no/such/file.json"));
    EXPECT_FALSE(library.LoadFolder("/no/such/folder"));
    // Four failed loads, one error each: text that ends early, a list where an object is needed, a
    // missing file and a missing folder.
    EXPECT_EQ(log.ErrorTexts().size(), 4u);

    // An unknown name gives null, and the second request must not log again, since a caller may
    // ask for the same name many times.
    EXPECT_EQ(library.Get("nothing"), nullptr);
    EXPECT_EQ(library.Get("nothing"), nullptr);
    EXPECT_EQ(log.ErrorTexts().size(), 5u);  // said once
    EXPECT_NE(log.ErrorTexts().back().find("unknown drawing \"nothing\""), std::string::npos);
}

TEST(DrawingLibrary, LoadsAFolderAndNewerDrawingsReplaceOlderOnes) {
    Logger logger;
    TempFolder folder;
    ASSERT_TRUE(
        WriteTextFileAtomic(logger, folder.Path("a.json"),
                            R"({ "drawings": { "dot": { "size": [2, 2], "background": "#ff0000", "ops": [] } } })"));
    ASSERT_TRUE(CreateDirectories(logger, folder.Path("more")));
    ASSERT_TRUE(
        WriteTextFileAtomic(logger, folder.Path("more/b.json"),
                            R"({ "drawings": { "dot": { "size": [2, 2], "background": "#00ff00", "ops": [] } } })"));
    DrawingLibrary library(logger);
    // The walk goes into subfolders. Both files define "dot", and the one in "more" is loaded
    // after "a.json", so its green replaces the red.
    ASSERT_TRUE(library.LoadFolder(folder.Root()));
    EXPECT_EQ(library.Get("dot")->Get(0, 0), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(library.Find("dot")->source, folder.Path("more/b.json"));
    // Taken after "dot" was drawn, so that the checks below cover a drawing already in use.
    // Loading must change the number, and Get must return the new blue picture and not the red or
    // green one. The test asks just for a different number, not for a step of one.
    const int version = library.version();
    ASSERT_TRUE(
        library.LoadText(R"({ "drawings": { "dot": { "size": [2, 2], "background": "#0000ff", "ops": [] } } })", "c"));
    EXPECT_NE(library.version(), version);
    EXPECT_EQ(library.Get("dot")->Get(0, 0), glm::vec4(0, 0, 1, 1));
}

TEST(DrawingLibrary, TheGamesDrawingsLoadCleanlyAndDrawSomething) {
    Logger logger;
    DrawingLibrary library(logger);
    library.SetFont(
        Font::LoadGameFont(logger, game::testing::TestFontPaths(logger)));  // as the game's content gives it
    // Created after the font is looked for, so that messages about fonts stay out of the count and
    // errors from the drawings remain.
    LogCapture log(logger);
    const std::filesystem::path content =
        (std::filesystem::path(TATAMI_TEST_DATA_DIR) / "../../../../content/drawings").lexically_normal();
    ASSERT_TRUE(library.LoadFolder(content.string()));
    EXPECT_TRUE(library.CheckAll());
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.ErrorTexts().empty()) << log.ErrorTexts().front();
    // Drawings that must exist by name. The loop after this one walks whatever was loaded and
    // would not notice one that is absent.
    const std::vector<std::string> required = {"tatami",     "tatami-mat", "shoji",       "wood",         "washi",
                                               "arrow-back", "arrow-left", "arrow-right", "button-frame", "panel"};
    for (const std::string& name : required) EXPECT_NE(library.Find(name), nullptr) << name;
    for (const std::string& name : library.Names()) {
        const Bitmap* bitmap = library.Get(name);
        ASSERT_NE(bitmap, nullptr) << name;
        int opaque = 0;
        // Starts at index 3 and steps by 4 to visit the alpha bytes. Any alpha above zero counts,
        // so faint pixels do too, despite the variable's name. At 100 by 100 pixels more than 200
        // must be touched.
        for (std::size_t i = 3; i < bitmap->pixels.size(); i += 4) opaque += bitmap->pixels[i] > 0;
        // A lone glyph covers little of its square; a blank or mis-scaled drawing covers nothing.
        EXPECT_GT(opaque, bitmap->width * bitmap->height / 50) << name;
    }
}

}  // namespace engine

namespace engine {
namespace {

// A picture big enough to be drawn in bands on several threads must come out as one
// drawing would: a disc and a gradient across every band edge, compared with the disc's
// exact coverage and the gradient's value, and the disc alone with its mirror image (a
// seam at a band edge would break the symmetry, the edges not being symmetric).
TEST(DrawingLibrary, BigPicturesDrawnInBandsHaveNoSeams) {
    Logger logger;
    DrawingLibrary library(logger);
    ASSERT_TRUE(library.LoadText(R"({ "drawings": {
        "disc": { "size": [100, 100], "pixels": [900, 900], "background": "#000000",
                  "ops": [ { "circle": [50, 50, 37.3], "fill": "#ffffff" } ] },
        "ramp": { "size": [10, 100], "pixels": [16, 900],
                  "background": { "linear": [0, 0, 0, 100], "stops": [[0, "#000000"], [1, "#ffffff"]] }, "ops": [] },
        "dot": { "size": [4, 4], "background": "#ff0000", "ops": [] } } })",
                                 "big.json"));
    // The results stand in the order of the requests, with an empty optional for a name that is
    // unknown, so index 2 is still "ramp". "dot" is asked for at 2 by 2 although its own size is 4
    // by 4, which shows that the requested size wins.
    const std::vector<std::optional<Bitmap>> made =
        library.RenderMany({{"disc", {900, 900}}, {"nothing", {8, 8}}, {"ramp", {16, 900}}, {"dot", {2, 2}}});
    ASSERT_EQ(made.size(), 4u);
    ASSERT_TRUE(made[0] && made[2] && made[3]);
    EXPECT_FALSE(made[1]);  // unknown names, in their place
    EXPECT_EQ(made[3]->width, 2);
    EXPECT_EQ(made[3]->Get(1, 1), glm::vec4(1, 0, 0, 1));

    const Bitmap& disc = *made[0];
    Path circle;
    // The disc in pixels: 900 pixels over 100 units is a scale of 9, so the centre 50 becomes 450
    // and the radius 37.3 becomes 335.7. The outline is flattened with the rasteriser's own
    // tolerance, so that differences come from the drawing in bands and not from a coarser curve.
    circle.AddEllipse({450.0f, 450.0f}, {335.7f, 335.7f});
    const std::vector<float> coverage = Rasteriser::Coverage(circle.Flatten(Rasteriser::kTolerance), 900, 900);
    int worst = 0, worstMirror = 0;
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 900; ++x) {
            const int value = disc.At(x, y)[0];
            // White on black makes the red byte equal to the coverage: 0.5 rounds to 128. The
            // coverage list is stored row by row, hence y * 900 + x. One level of difference is
            // allowed for rounding.
            worst = std::max(worst, std::abs(value - static_cast<int>(std::lround(coverage[y * 900 + x] * 255.0f))));
            // Row y is paired with row 899 - y, so 0 goes with 899. The disc's centre at 450 is
            // the middle of the picture, which makes the two rows equal for a drawing without
            // seams.
            worstMirror = std::max(worstMirror, std::abs(value - disc.At(x, 899 - y)[0]));
        }
    EXPECT_LE(worst, 1);
    EXPECT_LE(worstMirror, 1);
    const Bitmap& ramp = *made[2];
    // The gradient is sampled at pixel centres: row 449 gives 449.5 / 900, about 0.499. A band
    // that started its gradient afresh would be far outside the two levels allowed.
    for (int y = 0; y < 900; y += 7)
        EXPECT_NEAR(ramp.Get(8, y).x, (static_cast<float>(y) + 0.5f) / 900.0f, 2.0f / 255.0f) << y;
}

}  // namespace

namespace {

// Writes the opening of a group depth times, one rectangle, then as many closings, so the text
// stays balanced for any depth, and 0 gives the bare rectangle. The shift of 0.01 adds up: 100
// levels move the rectangle by 1 unit, still inside the 4 by 4 drawing.
std::string NestedGroups(int depth) {
    std::string ops;
    for (int i = 0; i < depth; ++i) ops += R"({"translate":[0.01,0],"group":[)";
    ops += R"({"rect":[0,0,1,1],"fill":"#ffffff"})";
    for (int i = 0; i < depth; ++i) ops += "]}";
    return R"({"drawings":{"deep":{"size":[4,4],"ops":[)" + ops + "]}}}";
}

}  // namespace

// Groups in groups recurse both where they are read and where they are drawn.
TEST(DrawingLibrary, GroupsNestedTooDeeplyAreAnErrorNotACrash) {
    Logger logger;
    {
        DrawingLibrary library(logger);
        LogCapture log(logger);
        // Loading succeeds even at this depth because the body is not parsed yet. The refusal
        // comes with Get below, as one logged error with its position in the file.
        ASSERT_TRUE(library.LoadText(NestedGroups(1500), "art/deep.json"));
        library.Get("deep");  // drawn blank: its operations are refused
        ASSERT_EQ(log.ErrorTexts().size(), 1u);
        EXPECT_NE(log.ErrorTexts()[0].find("art/deep.json:1:"), std::string::npos) << log.ErrorTexts()[0];
        EXPECT_NE(log.ErrorTexts()[0].find("nested deeper than 256 levels"), std::string::npos);
    }
    DrawingLibrary library(logger);
    LogCapture log(logger);
    // Even counting both the object and the list that a group opens, 100 groups come to a little
    // over 200 levels, under the limit of 256. This guards against a limit that also refuses
    // moderate nesting.
    ASSERT_TRUE(library.LoadText(NestedGroups(100), "art/deep.json"));
    const Bitmap* image = library.Get("deep");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(log.ErrorTexts().empty());
}

TEST(DrawingLibrary, AFileOverTheSizeLimitIsRefusedUnread) {
    Logger logger;
    const TempFolder folder;
    const std::string path = folder.Path("huge.json");
    ASSERT_TRUE(WriteTextFileAtomic(logger, path, R"({"drawings":{}})"));
    // Stretches a small valid file to one byte over the limit, and the added bytes read as zeros.
    // An attempt to parse it would complain about those, so the message about the size shows that
    // the length was checked first.
    std::filesystem::resize_file(path, kMaxDrawingFileBytes + 1);
    DrawingLibrary library(logger);
    LogCapture log(logger);
    EXPECT_FALSE(library.LoadFile(path));
    ASSERT_EQ(log.ErrorTexts().size(), 1u);
    EXPECT_NE(log.ErrorTexts()[0].find(path), std::string::npos) << log.ErrorTexts()[0];
    EXPECT_NE(log.ErrorTexts()[0].find("more than the 8388608 allowed"), std::string::npos) << log.ErrorTexts()[0];
}

}  // namespace engine
