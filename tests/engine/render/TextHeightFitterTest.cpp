// Texts in a column grow with their lines at the size they are drawn at, and stack under
// each other; what has no measure of its own stays where it was put.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/EngineComponents.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/FolderContent.h"
#include "tests/support/TestFonts.h"

namespace engine {
namespace {

// Both texts start with a height of 10, less than one line at their font sizes, so they can only
// pass by growing. Badge has neither a Text nor a TextHeightFitter and is listed first, where it
// would push the texts down if the column counted it.
constexpr const char* kScene = R"({
  "scene": "Column",
  "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Column", "components": [ { "type": "RectTransform", "rect": [0, 0, 400, 10] },
          { "type": "ColumnLayout", "spacing": 8 } ],
        "children": [
          { "name": "Badge", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
              "rect": [0, 0, 40, 40] } ] },
          { "name": "En", "components": [ { "type": "RectTransform", "rect": [0, 0, 400, 10] },
              { "type": "Text", "text": "Turn to the next wall with the arrows at the sides of the room.", "fontSize": 30,
                "alignment": "UpperLeft" }, { "type": "TextHeightFitter" } ] },
          { "name": "Ja", "components": [ { "type": "RectTransform", "rect": [0, 0, 400, 10] },
              { "type": "Text", "text": "左右の矢印で向きを変えます。家具をタップすると近づいて見られます。", "fontSize": 26,
                "alignment": "UpperLeft" }, { "type": "TextHeightFitter" } ] } ] } ] } ]
})";

TEST(TextHeightFitterTest, AColumnOfTextsGrowsWithTheTextSize) {
    Logger logger;
    const std::shared_ptr<const Font> font = Font::LoadGameFont(logger, game::testing::TestFontPaths(logger));
    if (!font) GTEST_SKIP() << "no font on this machine";
    auto registry = std::make_shared<Registry>();
    RegisterEngineComponents(*registry);
    SceneReadResult read = ReadSceneText(kScene, "Column.json");
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(read.errors.empty()) << read.errors.front();
    FolderContent content("");
    content.SetFont(font);
    // The runtime holds a plain pointer to content, so content is declared first and destroyed
    // last.
    Runtime runtime(Services{.registry = registry, .content = &content});
    auto definition = read.definition;
    runtime.RegisterScene("Column", [definition](Scene& scene) {
        for (const auto& e : BuildScene(definition, scene)) ADD_FAILURE() << e;
    });
    ASSERT_TRUE(runtime.LoadSceneNow("Column"));
    Scene& scene = *runtime.activeScene();
    auto* column = scene.FindByPath("Canvas/Column")->GetComponent<ColumnLayout>();
    auto rectOf = [&](const char* path) { return scene.FindByPath(path)->GetComponent<RectTransform>()->CanvasRect(); };
    // Taken before any text scale is set, as the position Badge must still have at both scales.
    const UiRect badge = rectOf("Canvas/Column/Badge");

    float normalHeight = 0.0f;
    // 1.0 has to come first: that pass records normalHeight, and the loop ends with the scale
    // still at 1.3 for the last check.
    for (const float scale : {1.0f, 1.3f}) {
        SCOPED_TRACE(scale);
        runtime.SetTextScale(scale);
        const float height = column->PreferredHeight(400.0f);
        if (scale == 1.0f) normalHeight = height;
        const UiRect top = rectOf("Canvas/Column");
        const UiRect en = rectOf("Canvas/Column/En"), ja = rectOf("Canvas/Column/Ja");
        // Canvas y grows upwards, so max.y is a top edge. En touches the column's top although
        // Badge precedes it.
        EXPECT_FLOAT_EQ(en.max.y, top.max.y);
        EXPECT_FLOAT_EQ(ja.max.y, en.min.y - 8.0f);
        // One gap of 8 for two texts: Badge adds neither height nor spacing.
        EXPECT_FLOAT_EQ(height, en.size().y + 8.0f + ja.size().y);
        for (const char* path : {"Canvas/Column/En", "Canvas/Column/Ja"}) {
            const Text& text = *scene.FindByPath(path)->GetComponent<Text>();
            TextStyle style;
            // The size shown at this scale, not the fontSize of the scene, so that this separate
            // layout wraps as the drawn text does.
            style.size = text.ShownFontSize();
            style.anchor = TextAnchor::UpperLeft;
            const UiRect box = rectOf(path);
            const TextLayout layout = LayoutText(*font, text.text, box.size(), style);
            EXPECT_GE(layout.lines.size(), 2u) << path << " should wrap in 400";
            // Layout y runs down from the top of the box, so max.y is the bottom of the last line.
            EXPECT_LE(layout.max.y, box.size().y) << path;
        }
        EXPECT_EQ(rectOf("Canvas/Column/Badge").max.y, badge.max.y);
    }
    // The gap stays 8 at either scale, so lines growing only in proportion would end 2.4 short (8
    // * 1.3 - 8). The larger letters must also wrap into more lines.
    EXPECT_GE(column->PreferredHeight(400.0f), normalHeight * 1.3f);
}

}  // namespace
}  // namespace engine
