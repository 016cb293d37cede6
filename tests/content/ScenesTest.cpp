// The three shipped scenes: they load cleanly, hold the objects the code and the tools look
// up by name, their buttons are big enough for a finger, their texts fit their boxes and the
// labels on buttons stand out from them.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Accessibility/TextSizeSwitch.h"
#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Comfirmation/Comfirmation.h"
#include "Scripts/Feedback/TapFeedback.h"
#include "Scripts/GameManager/GameManager.h"
#include "Scripts/HamburgerMenu/HamburgerMenu.h"
#include "Scripts/Items/ItemDatabase.h"
#include "Scripts/TitleAndClear/ClearManager.h"
#include "Scripts/TitleAndClear/TitleManager.h"
#include "Scripts/ZoomPanel/ZoomPanel.h"
#include "engine/render/DrawingLibrary.h"
#include "engine/render/Font.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "tests/content/ContentTest.h"
#include "tests/support/TestFonts.h"

namespace game::testing {
namespace {

// Each test loads a shipped scene into the ContentTest fixture's runtime and measures the live
// objects, not the scene file's text. The ScenesTest cases run once per row of FixedNames, while
// those on ContentTest pick their scenes by name. Settings are written before a load and read back
// through what the loaded scene does. Texts are laid out with a real font and compared with their
// boxes, and label colours are compared with the rendered drawing beneath them. The static
// instance pointers belong to the scene last loaded, so the tests read them again after each load.
struct SceneNames {
    const char* scene;
    // Each name must match exactly one object in the scene, so a duplicate fails just as a missing
    // object does.
    std::vector<std::string> names;
};

const std::vector<SceneNames>& FixedNames() {
    // Built on the first call and kept for the whole run. Of the numbered objects just Slot0,
    // Slot9, NotebookPhoto0 and NotebookPhoto29 are listed, so a missing one in between is not
    // noticed here.
    static const std::vector<SceneNames> table = {
        {"TitleScene",
         {"StartButton", "ContinueButton", "PrivacyButton", "ButtonNo", "ComfirmationPanel", "WhiteCanvas",
          "WhitePanel", "MusicSwitch", "SoundSwitch", "TextSizeSwitch"}},
        {"ClearScene",
         {"ExitButton", "BackToTitleButton", "ButtonNo", "ComfirmationPanel", "WhiteCanvas", "WhitePanel"}},
        {"GameScene",
         {"PanelItemBoxParent",
          "Slot0",
          "Slot9",
          "RightArrow",
          "LeftArrow",
          "BackArrow",
          "MainCameraPosition",
          "ItemEnglishName",
          "ItemJapaneseName",
          "MenuButton",
          "TitleButton",
          "WalkthroughButton",
          "ExitWay",
          "ButtonNo",
          "ComfirmationPanel",
          "WhiteCanvas",
          "WhitePanel",
          "ShojiFacingGardenCamPos",
          "HintPanel",
          "HintNextButton",
          "HintCloseButton",
          "NotebookButton",
          "NotebookPanel",
          "NotebookPhoto0",
          "NotebookPhoto29",
          "NotebookViewer",
          "TextSizeSwitch"}},
    };
    return table;
}

// Joins the scene-loading fixture to a row of the table: three rows and four TEST_P bodies give
// twelve tests, each with a fixture of its own.
class ScenesTest : public ContentTest, public ::testing::WithParamInterface<SceneNames> {};

// A scene added to the table gets this check, and the other ScenesTest checks, with no further
// code.
TEST_P(ScenesTest, LoadsWithoutErrorsAndHoldsTheFixedNames) {
    const SceneNames& expected = GetParam();
    LoadContentScene(expected.scene);
    EXPECT_EQ(runtime_.activeSceneName(), expected.scene);
    for (const std::string& name : expected.names) {
        // FindAllAny also counts objects that scene().Find does not return: ContinueButton must be
        // counted once here, though Find gives null for it while there is no save.
        const auto all = FindAllAny(name);
        EXPECT_EQ(all.size(), 1u) << expected.scene << " should hold exactly one object named " << name;
    }
    // The dialog's Yes button is made from its template, named as the tools expect.
    ASSERT_NE(Comfirmation::instance, nullptr);
    // ButtonYes is missing from the table because it is looked for only once the dialog is open.
    // The two strings are mere filler for the question, and a frame is run before the lookup.
    Comfirmation::instance->OpenMenu("en", "ja");
    Frames(1);
    EXPECT_NE(scene().Find("ButtonYes"), nullptr);
    Comfirmation::instance->CloseMenu();
}

TEST_P(ScenesTest, EveryButtonIsAtLeastAFingerWide) {
    LoadContentScene(GetParam().scene);
    for (engine::Button* button : scene().FindObjectsOfType<engine::Button>(true)) {
        const auto* rt = button->gameObject().GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr) << button->gameObject().name();
        // The size is in canvas units, the unit kMinTapSize is compared in. Width and height are
        // checked apart, so a wide but flat button still fails.
        const glm::vec2 size = rt->CanvasRect().size();
        EXPECT_GE(size.x, kMinTapSize) << button->gameObject().name();
        EXPECT_GE(size.y, kMinTapSize) << button->gameObject().name();
    }
}

// A line that spills out of its box runs into the next label or off a button on the phone,
// at either text size; a page too long for large text scrolls, and what it shows stays in view.
TEST_P(ScenesTest, EveryTextFitsItsBox) {
    // Loaded before any scene because every measurement below depends on real glyph sizes. With no
    // font the test is skipped, so such a run says nothing about whether the texts fit.
    const std::shared_ptr<const engine::Font> font =
        engine::Font::LoadGameFont(logger_, game::testing::TestFontPaths(logger_));
    if (!font) GTEST_SKIP() << "no font on this machine";
    // Half a canvas unit is allowed on each side for rounding. With a view starting at y = 100, a
    // block starting at 99.6 passes and one at 99.4 fails.
    constexpr float kSlack = 0.5f;
    auto inside = [](const engine::UiRect& r, const engine::UiRect& view) {
        return r.min.x >= view.min.x - kSlack && r.min.y >= view.min.y - kSlack && r.max.x <= view.max.x + kSlack &&
               r.max.y <= view.max.y + kSlack;
    };
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large text" : "normal text");
        // Must be written before the load: the scale expected just after it comes from this stored
        // value.
        settings_.SetInt("TextSize", large ? 1 : 0);
        LoadContentScene(GetParam().scene);
        EXPECT_FLOAT_EQ(runtime_.textScale(), large ? TextSizeSwitch::kLargeScale : 1.0f);
        for (engine::ScrollView* view : scene().FindObjectsOfType<engine::ScrollView>(true)) {
            const engine::UiRect area = view->gameObject().GetComponent<engine::RectTransform>()->CanvasRect();
            // Scrolling starts from the first block, and Layout must run after the change so that
            // the rectangles read below belong to that position.
            view->first = 0;
            view->Layout();
            // The loop has no page limit. It ends when CanScrollDown turns false, so it relies on
            // ScrollDown moving the view on each time.
            for (int page = 0;; ++page) {
                for (std::size_t i = 0; i < view->gameObject().ChildCount(); ++i) {
                    const engine::GameObject& block = view->gameObject().Child(i);
                    // A block that is switched off is not on show at this scroll position, so its
                    // rectangle may lie anywhere.
                    if (!block.activeSelf()) continue;
                    const auto* rt = block.GetComponent<engine::RectTransform>();
                    EXPECT_TRUE(inside(rt->CanvasRect(), area))
                        << block.Path() << " spills out of its view, scrolled " << page << " times";
                }
                if (!view->CanScrollDown()) break;
                view->ScrollDown();
            }
            // Puts the view back at its top, so the text check below measures boxes as they are
            // laid out there and not as the last page left them.
            view->first = 0;
            view->Layout();
        }
        for (engine::Text* text : scene().FindObjectsOfType<engine::Text>(true)) {
            // An empty label has nothing to measure. Those filled in during play are covered by
            // WhatTheGameWritesFitsItsBoxAtEitherSize, as far as its lists name them.
            if (text->text.empty()) continue;
            const auto* rt = text->gameObject().GetComponent<engine::RectTransform>();
            ASSERT_NE(rt, nullptr) << text->gameObject().Path();
            const glm::vec2 box = rt->CanvasRect().size();
            engine::TextStyle style;
            // Measures at the shown size times kTextSizeMargin, not at the shown size itself.
            // FitsBox uses the same factor, and the two must stay alike for their verdicts to
            // agree.
            style.size = text->ShownFontSize() * engine::kTextSizeMargin;
            style.anchor = text->alignment;
            const engine::TextLayout layout = engine::LayoutText(*font, text->text, box, style);
            // The layout's coordinates run from 0 to the box size, so no canvas position enters
            // here. In a box 300 x 80, a text reaching from -0.3 to 300.4 across passes, while one
            // reaching down to 81 fails.
            const bool fits = layout.min.x >= -kSlack && layout.min.y >= -kSlack && layout.max.x <= box.x + kSlack &&
                              layout.max.y <= box.y + kSlack;
            EXPECT_TRUE(fits) << text->gameObject().Path() << " \"" << text->text << "\" needs "
                              << layout.max.x - layout.min.x << " x " << layout.max.y - layout.min.y << " ("
                              << layout.lines.size() << " lines) in " << box.x << " x " << box.y;
        }
    }
}

// Whether `text` fits the box of `label` at the size it is drawn at.
::testing::AssertionResult FitsBox(const engine::Font& font, const engine::Text& label, const std::string& text) {
    // Only the label's box, size and alignment are used; its own text is left alone, so a string
    // can be tried without the game having to show it. ShownFontSize follows the text scale, so
    // the scene must have been loaded with the wanted TextSize.
    const glm::vec2 box = label.gameObject().GetComponent<engine::RectTransform>()->CanvasRect().size();
    engine::TextStyle style;
    style.size = label.ShownFontSize() * engine::kTextSizeMargin;
    style.anchor = label.alignment;
    const engine::TextLayout layout = engine::LayoutText(font, text, box, style);
    constexpr float kSlack = 0.5f;
    if (layout.min.x >= -kSlack && layout.min.y >= -kSlack && layout.max.x <= box.x + kSlack &&
        layout.max.y <= box.y + kSlack)
        return ::testing::AssertionSuccess();
    // The failure carries the measurements, which EXPECT_TRUE prints, so the caller need not add
    // the label or the string.
    return ::testing::AssertionFailure() << label.gameObject().Path() << " \"" << text << "\" needs "
                                         << layout.max.x - layout.min.x << " x " << layout.max.y - layout.min.y
                                         << " in " << box.x << " x " << box.y;
}

// The texts the game writes as it plays: every question in its scene's dialog, every item's
// names in the close-up and the pick-up caption, every refusal.
TEST_F(ContentTest, WhatTheGameWritesFitsItsBoxAtEitherSize) {
    const std::shared_ptr<const engine::Font> font =
        engine::Font::LoadGameFont(logger_, game::testing::TestFontPaths(logger_));
    if (!font) GTEST_SKIP() << "no font on this machine";
    struct Question {
        const char* scene;
        const char* en;
        const char* ja;
    };
    // Pairs each question with the scene whose dialog asks it, since the dialogs may differ in
    // size from scene to scene. The list is kept by hand: a new question is not measured until it
    // has a row here.
    const Question questions[] = {
        {"TitleScene", TitleManager::kNewGameQuestionEn, TitleManager::kNewGameQuestionJa},
        {"TitleScene", TitleManager::kExternalSiteQuestionEn, TitleManager::kExternalSiteQuestionJa},
        {"GameScene", GameManager::kBackToTitleQuestionEn, GameManager::kBackToTitleQuestionJa},
        {"GameScene", HamburgerMenu::kWalkthroughQuestionEn, HamburgerMenu::kWalkthroughQuestionJa},
        {"ClearScene", ClearManager::kExitQuestionEn, ClearManager::kExitQuestionJa},
        {"ClearScene", ClearManager::kBackToTitleQuestionEn, ClearManager::kBackToTitleQuestionJa},
    };
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large text" : "normal text");
        settings_.SetInt("TextSize", large ? 1 : 0);
        for (const Question& q : questions) {
            // Loads the scene anew for each question and text size, then takes the labels from
            // that scene's dialog. A label kept from an earlier load must not be used.
            LoadContentScene(q.scene);
            ASSERT_NE(Comfirmation::instance, nullptr);
            EXPECT_TRUE(FitsBox(*font, *Comfirmation::instance->textEn, q.en));
            EXPECT_TRUE(FitsBox(*font, *Comfirmation::instance->textJa, q.ja));
        }
        LoadContentScene("GameScene");
        ASSERT_NE(ItemDatabase::instance, nullptr);
        ASSERT_NE(ZoomPanel::instance, nullptr);
        ASSERT_NE(TapFeedback::instance, nullptr);
        const TapFeedback& feedback = *TapFeedback::instance;
        // Walks the enum by number from 0 up to, but not including, Max, so it relies on the item
        // types having consecutive values.
        for (int i = 0; i < static_cast<int>(Item::Type::Max); ++i) {
            const std::array<std::string, 2> names =
                ItemDatabase::instance->GetZoomItemName(static_cast<Item::Type>(i));
            // The same pair of names, English at 0 and Japanese at 1, is tried in the close-up and
            // in the caption, because a name that fits one box may spill out of the other.
            EXPECT_TRUE(FitsBox(*font, *ZoomPanel::instance->itemEnglishName, names[0]));
            EXPECT_TRUE(FitsBox(*font, *ZoomPanel::instance->itemJapaneseName, names[1]));
            EXPECT_TRUE(FitsBox(*font, *feedback.pickupEnglish, names[0]));
            EXPECT_TRUE(FitsBox(*font, *feedback.pickupJapanese, names[1]));
        }
        for (std::string_view en : {kNoItemEnglish, kItemNotSelectedEnglish})
            EXPECT_TRUE(FitsBox(*font, *feedback.messageEnglish, std::string(en)));
        for (std::string_view ja : {kNoItemJapanese, kItemNotSelectedJapanese})
            EXPECT_TRUE(FitsBox(*font, *feedback.messageJapanese, std::string(ja)));
    }
}

// WCAG's relative luminance and contrast ratio, of straight (not premultiplied) colours.
double Luminance(glm::vec3 c) {
    // Undoes the sRGB curve before weighting, so channels must lie between 0 and 1. The weights
    // add up to 1: white gives 1, black 0, and a grey of 0.5 only about 0.214.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.x) + 0.7152 * channel(c.y) + 0.0722 * channel(c.z);
}
double Contrast(glm::vec3 a, glm::vec3 b) {
    // The lighter colour is always divided by the darker, so the order of the arguments does not
    // matter. White on black gives 1.05 / 0.05 = 21, equal colours give 1, and a 0.5 grey on white
    // about 3.98, short of 4.5.
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The drawing's colour at a share of its width and height, as drawn over nothing.
std::optional<glm::vec3> SpriteColour(const engine::DrawingLibrary& drawings, const std::string& name, glm::vec2 at) {
    const std::optional<engine::Bitmap> bitmap = drawings.Render(name);
    // No value means the drawing could not be rendered or has no pixels; callers must check before
    // reading the colour.
    if (!bitmap || bitmap->empty()) return std::nullopt;
    // A share of exactly 1 would land one past the last pixel: on a width of 200 it gives 200,
    // which is clamped to 199. Shares below 0 take the first pixel.
    const int x = std::clamp(static_cast<int>(at.x * static_cast<float>(bitmap->width)), 0, bitmap->width - 1);
    const int y = std::clamp(static_cast<int>(at.y * static_cast<float>(bitmap->height)), 0, bitmap->height - 1);
    const glm::vec4 p = bitmap->Get(x, y);
    // The bitmap's colours are premultiplied, so dividing by alpha restores the straight colour:
    // (0.4, 0.2, 0.1) at alpha 0.5 becomes (0.8, 0.4, 0.2). A fully transparent pixel counts as
    // black, which also avoids dividing by zero.
    return p.w > 0.0f ? glm::vec3(p) / p.w : glm::vec3(0.0f);
}

// Every label on a button reads against the button under it (4.5:1, as for body text).
TEST_P(ScenesTest, EveryButtonLabelStandsOutFromItsButton) {
    engine::DrawingLibrary drawings(logger_);
    ASSERT_TRUE(drawings.LoadFolder(std::string(TATAMI_CONTENT_DIR) + "/drawings"));
    LoadContentScene(GetParam().scene);
    // Counts the comparisons made, so that the test cannot pass by finding nothing to compare.
    int checked = 0;
    for (engine::Text* text : scene().FindObjectsOfType<engine::Text>(true)) {
        // The button may sit several levels above its label; texts with no button above them are
        // not judged here.
        const auto* button = text->gameObject().GetComponentInParent<engine::Button>();
        if (text->text.empty() || !button) continue;
        const auto* image = button->gameObject().GetComponent<engine::Image>();
        const auto* buttonRect = button->gameObject().GetComponent<engine::RectTransform>();
        const auto* rt = text->gameObject().GetComponent<engine::RectTransform>();
        // Without a picture there is no face colour, and without both rectangles the label cannot
        // be placed on it. A text on the button's own object is passed over too.
        if (!image || !buttonRect || !rt || &text->gameObject() == &button->gameObject()) continue;
        // The pixel of the button's drawing under the label's centre (drawings run top down).
        const engine::UiRect face = buttonRect->CanvasRect();
        // The label's centre as a share of the button, measured from its lower left corner. For a
        // button at (100, 200) sized 400 x 100 and a centre at (300, 275) this is (0.5, 0.75).
        const glm::vec2 share = (rt->CanvasRect().center() - face.min) / face.size();
        // With no sprite the image's plain colour is the face. With one, that colour is a tint
        // multiplied onto the drawing's pixel.
        std::optional<glm::vec3> under = glm::vec3(image->color);
        if (!image->sprite.empty()) {
            // The share counts upwards and the drawing downwards, so y is turned over: 0.75 up the
            // button is 0.25 down the drawing.
            under = SpriteColour(drawings, image->sprite, {share.x, 1.0f - share.y});
            ASSERT_TRUE(under) << image->sprite;
            *under *= glm::vec3(image->color);
        }
        // Only the red, green and blue of the text count, and only against the single pixel under
        // the label's centre; the alpha of text and image plays no part.
        EXPECT_GE(Contrast(glm::vec3(text->color), *under), 4.5)
            << text->gameObject().Path() << " \"" << text->text << "\" on " << button->gameObject().Path();
        ++checked;
    }
    // The 3D buttons labelled in their drawing: the label's colour and the drawing's face, both
    // under the tint the room gives them.
    struct DrawnLabel {
        const char* drawing;
        glm::vec2 at;  // a share of the drawing, beside the label
        // Written by hand, since the label is part of the drawing and has no Text to ask. It must
        // be changed together with the drawing.
        glm::vec3 label;
    };
    // Two spots of the same drawing, so a mesh with this texture is compared twice, once beside
    // each place.
    const DrawnLabel drawn[] = {{"button-ok", {0.12f, 0.42f}, glm::vec3(1.0f, 0.957f, 0.863f)},
                                {"button-ok", {0.12f, 0.77f}, glm::vec3(1.0f, 0.957f, 0.863f)}};
    for (engine::MeshRenderer* mesh : scene().FindObjectsOfType<engine::MeshRenderer>(true)) {
        for (const DrawnLabel& label : drawn) {
            if (mesh->texture != label.drawing) continue;
            const std::optional<glm::vec3> face = SpriteColour(drawings, label.drawing, label.at);
            ASSERT_TRUE(face) << label.drawing;
            const glm::vec3 tint(mesh->color);
            // The tint goes onto both colours because it can change the ratio: luminances of 0.9
            // and 0.1 give 6.3, but halved to 0.45 and 0.05 they give only 5.
            EXPECT_GE(Contrast(label.label * tint, *face * tint), 4.5) << mesh->gameObject().Path();
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// The scene name ends each test's name, as in Shipped/ScenesTest.EveryTextFitsItsBox/GameScene.
// GoogleTest needs these suffixes to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, ScenesTest, ::testing::ValuesIn(FixedNames()),
                         [](const ::testing::TestParamInfo<SceneNames>& p) { return std::string(p.param.scene); });

// Both halves must stay in one test: the save that brings the button back is made by starting the
// game here, and no other step writes one.
TEST_F(ContentTest, TheTitleOffersToContinueOnlyWithASave) {
    LoadContentScene("TitleScene");
    EXPECT_EQ(scene().Find("ContinueButton"), nullptr);
    Tap("StartButton");
    // Gives the change of scene time to finish before the active scene is read.
    Wait(2.0);
    EXPECT_EQ(runtime_.activeSceneName(), "GameScene");
    // Reports every error logged so far, one failure each, before going back to the title.
    for (const std::string& e : log_.ErrorTexts()) ADD_FAILURE() << e;
    runtime_.LoadScene("TitleScene");
    Frames(2);
    EXPECT_NE(scene().Find("ContinueButton"), nullptr);
}

TEST_F(ContentTest, TheAdBannerStripHoldsNoTapTargetOfTheGameScene) {
    LoadContentScene("GameScene");
    // The banner: 100..420 points from the left and 50 high on a 390-point screen.
    const float scale = 1080.0f / 390.0f;
    // In reference units, with y counted down from the top: 1080 / 390 is about 2.77, so the strip
    // runs from about 277 to 1163 across, past the right edge, and 138 down.
    const engine::UiRect banner{{100.0f * scale, 0.0f}, {420.0f * scale, 50.0f * scale}};
    for (engine::Button* button : scene().FindObjectsOfType<engine::Button>(true)) {
        const auto* rt = button->gameObject().GetComponent<engine::RectTransform>();
        const engine::UiRect r = rt->CanvasRect();
        // canvas units are y-up; the strip is at the top
        const glm::vec2 min = engine::CanvasToReference(*rt->canvas(), {r.min.x, r.max.y});
        // Turning y over swaps the edges: the canvas top becomes the smaller y, so r.max.y goes
        // into min and r.min.y into max. Otherwise min.y would exceed max.y and the overlap test
        // would be wrong.
        const glm::vec2 max = engine::CanvasToReference(*rt->canvas(), {r.max.x, r.min.y});
        // The comparisons are strict, so a button that only touches the strip's edge does not
        // overlap it.
        const bool overlaps =
            min.x < banner.max.x && max.x > banner.min.x && min.y < banner.max.y && max.y > banner.min.y;
        EXPECT_FALSE(overlaps) << button->gameObject().name();
    }
}

// The privacy button opens the game's own page, shipped in the content folder (the desktop
// opens that copy, the web page serves it beside itself), saying what the game keeps.
TEST_F(ContentTest, ThePrivacyButtonOpensTheGamesOwnPage) {
    LoadContentScene("TitleScene");
    Tap("PrivacyButton");
    // The page opens only after the dialog's question is answered with Yes.
    Tap("ButtonYes");
    ASSERT_EQ(platform_.OpenedUrls().size(), 1u);
    const std::string page = platform_.OpenedUrls()[0];
    // A full address has a colon after its scheme, so having none shows that the page is given by
    // a relative path, which can then be joined to the content folder.
    EXPECT_EQ(page.find(':'), std::string::npos) << page << " is not a page of the game";
    const std::optional<std::string> text = engine::ReadTextFile(engine::PathJoin(TATAMI_CONTENT_DIR, page));
    ASSERT_TRUE(text) << page << " is not in the content folder";
    // The phrases are matched exactly, letter case included. One broken across two lines in the
    // page's source is not found, and rewording the page means changing this list.
    for (const char* says : {"saved game", "settings", "no account", "stand-in ad", "on your device", "セーブデータ"})
        EXPECT_NE(text->find(says), std::string::npos) << page << " does not say \"" << says << "\"";
}

// Music or effects switched off at the title or in the game's menu stay off in every scene.
TEST_F(ContentTest, EverySceneHonoursTheSavedSoundChoice) {
    for (const char* name : {"TitleScene", "GameScene", "ClearScene"}) {
        SCOPED_TRACE(name);
        // Each scene is loaded twice, first with both sounds off and then on, so a scene that
        // ignored the settings would fail one half.
        settings_.SetInt("BGM", 0);
        settings_.SetInt("SE", 0);
        LoadContentScene(name);
        EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.0f);
        ASSERT_NE(AudioManager::instance, nullptr);
        AudioManager::instance->PlaySE(AudioManager::SE::Button01);
        // A muted effect is still played, at volume 0, so there is an entry to read.
        EXPECT_FLOAT_EQ(audio_.Played().back().volume, 0.0f);
        audio_.ClearPlayed();
        settings_.SetInt("BGM", 1);
        settings_.SetInt("SE", 1);
        LoadContentScene(name);
        // Music that is switched on plays at a quarter of full volume, while effects play at full.
        EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.25f);
        AudioManager::instance->PlaySE(AudioManager::SE::Button01);
        EXPECT_FLOAT_EQ(audio_.Played().back().volume, 1.0f);
        audio_.ClearPlayed();
    }
}

// The text size is read as the sound switches are (anything but 1 is the normal size), in
// every scene, and the game's switch changes it at once and writes it.
TEST_F(ContentTest, EverySceneHonoursTheSavedTextSize) {
    struct Case {
        std::optional<int> stored;
        float scale;
    };
    // The empty case deletes the key, so it does not depend on what was stored before.
    const Case cases[] = {{std::nullopt, 1.0f}, {0, 1.0f}, {1, TextSizeSwitch::kLargeScale}, {2, 1.0f}};
    for (const Case& c : cases) {
        for (const char* name : {"TitleScene", "GameScene", "ClearScene"}) {
            SCOPED_TRACE(std::string(name) + " with " + (c.stored ? std::to_string(*c.stored) : "nothing") + " stored");
            if (c.stored)
                settings_.SetInt("TextSize", *c.stored);
            else
                settings_.DeleteKey("TextSize");
            LoadContentScene(name);
            EXPECT_FLOAT_EQ(runtime_.textScale(), c.scale);
        }
    }
    // The last case left 2 stored, which counts as normal size, so the first tap must switch to
    // large and replace the 2 with 1.
    LoadContentScene("GameScene");
    Tap("MenuButton");
    Tap("TextSizeSwitch");
    EXPECT_FLOAT_EQ(runtime_.textScale(), TextSizeSwitch::kLargeScale);
    EXPECT_EQ(settings_.GetInt("TextSize"), 1);
    EXPECT_EQ(At("MenuCanvas/MenuPanel/Page0/TextSizeSwitch").GetComponent<engine::Image>()->sprite, "switch-on");
    Tap("TextSizeSwitch");
    EXPECT_FLOAT_EQ(runtime_.textScale(), 1.0f);
    // Switching off writes 0; the key is not removed.
    EXPECT_EQ(settings_.GetInt("TextSize"), 0);
}

}  // namespace
}  // namespace game::testing
