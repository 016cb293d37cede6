#include <cmath>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "Scripts/Feedback/TapFeedback.h"
#include "Scripts/Items/ItemBox.h"
#include "engine/input/PressMotion.h"
#include "engine/ui/Canvas.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// The feedback service with its message panel and switch, a lock in front of a camera, a
// pressable button, and an empty item bar.
constexpr const char* kFeedbackScene = R"({ "scene": "FeedbackFixture", "objects": [
    { "name": "SESource", "components": [ { "type": "AudioSource" } ] },
    { "name": "TapFeedback", "components": [ { "type": "TapFeedback", "messagePanel": "Canvas/MessagePanel",
        "messageEnglish": "Canvas/MessagePanel/English#Text", "messageJapanese": "Canvas/MessagePanel/Japanese#Text",
        "audioSourceSE": "SESource#AudioSource", "wrongClip": "Wrong",
        "buttonVibration": "Canvas/VibrationSwitch#Image", "resourceSprites": ["switch-off", "switch-on"],
        "pickupCaption": "Canvas/Caption", "pickupEnglish": "Canvas/Caption/English#Text",
        "pickupJapanese": "Canvas/Caption/Japanese#Text", "flyingIcon": "Canvas/FlyingIcon#Image" } ] },
    { "name": "ItemBox", "components": [ { "type": "ItemBox" } ] },
    { "name": "Camera", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] },
    { "name": "Lock", "position": [0, 1, 0] },
    { "name": "Button", "position": [2, 0, 0], "components": [
        { "type": "BoxCollider", "size": [1, 1, 1] },
        { "type": "PressMotion", "offset": [0, 0, 0.2], "seconds": 0.2 } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "MessagePanel", "components": [ { "type": "RectTransform", "rect": [0, 700, 900, 160] },
            { "type": "Image", "raycastTarget": false } ], "children": [
            { "name": "English", "components": [ { "type": "RectTransform", "rect": [0, 30, 880, 60] },
                { "type": "Text" } ] },
            { "name": "Japanese", "components": [ { "type": "RectTransform", "rect": [0, -30, 880, 60] },
                { "type": "Text" } ] } ] },
        { "name": "Caption", "components": [ { "type": "RectTransform", "rect": [0, -300, 800, 150] } ], "children": [
            { "name": "English", "components": [ { "type": "RectTransform", "rect": [0, 30, 760, 60] }, { "type": "Text" } ] },
            { "name": "Japanese", "components": [ { "type": "RectTransform", "rect": [0, -30, 760, 60] }, { "type": "Text" } ] } ] },
        { "name": "SlotIcon", "components": [ { "type": "RectTransform", "rect": [-400, -800, 140, 140] },
            { "type": "Image", "raycastTarget": false } ] },
        { "name": "FlyingIcon", "components": [ { "type": "RectTransform", "rect": [0, 0, 140, 140] },
            { "type": "Image", "raycastTarget": false } ] },
        { "name": "VibrationSwitch", "components": [ { "type": "RectTransform", "rect": [300, -100, 300, 145] },
            { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "TapFeedback#TapFeedback", "method": "onButtonVibration" } ] } ] } ] } ] })";

class TapFeedbackTest : public testing::GameTest {
protected:
    void SetUp() override {
        LoadSceneText("FeedbackFixture", kFeedbackScene);
        Frames(1);
    }
    engine::GameObject& Object(const std::string& path) { return *scene().FindByPath(path); }
    bool PanelShown() { return Object("Canvas/MessagePanel").activeSelf(); }
    std::string Line(const std::string& path) { return Object(path).GetComponent<engine::Text>()->text; }
    int WrongSounds() {
        int n = 0;
        for (const auto& played : audio_.Played()) n += played.clip == "Wrong" ? 1 : 0;
        return n;
    }
    std::optional<int> Stored(const std::string& key) {
        engine::Settings reread(settings_.FilePath(), logger_);
        if (!reread.HasKey(key)) return std::nullopt;
        return reread.GetInt(key);
    }
};

TEST_F(TapFeedbackTest, ARefusedItemUseShowsWhyForTwoSecondsAndWritesNothingMore) {
    EXPECT_FALSE(PanelShown());
    const std::size_t logged = log_.InfoTexts().size();
    EXPECT_FALSE(ItemBox::instance->CheckSelectItem(Item::Type::Pencil));
    // The log says what it always said, and the screen says it too, in both languages.
    EXPECT_EQ(log_.InfoTexts().size(), logged + 2);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Line("Canvas/MessagePanel/English"), std::string(kNoItemEnglish));
    EXPECT_EQ(Line("Canvas/MessagePanel/Japanese"), "まだ持っていないアイテムです");
    // A screen reader on the page reads the same two lines.
    ASSERT_FALSE(platform_.Announced().empty());
    EXPECT_EQ(platform_.Announced().back(), std::string(kNoItemEnglish) + "\nまだ持っていないアイテムです");

    // A second refusal a second later replaces the first and stands its own two seconds.
    Wait(1.0);
    ShowRefusal(kItemNotSelectedEnglish, kItemNotSelectedJapanese);
    EXPECT_EQ(Line("Canvas/MessagePanel/Japanese"), "必要なアイテムが選択されていません");
    Wait(1.9);
    EXPECT_TRUE(PanelShown());
    Wait(0.2);
    EXPECT_FALSE(PanelShown());
}

TEST_F(TapFeedbackTest, AWrongAnswerShakesTheLockBackToRestWithASoundAndABuzz) {
    engine::GameObject& lock = Object("Lock");
    const glm::vec3 rest = lock.transform().position();
    ShowWrongAnswer(&lock);
    Frames(3);
    // It is seen moving across the view; for the game it stays where it is.
    EXPECT_GT(std::abs(lock.transform().drawnOffset().x), 0.01f);
    EXPECT_NEAR(lock.transform().drawnOffset().y, 0.0f, 1e-5f);
    EXPECT_EQ(lock.transform().position(), rest);
    // A second wrong answer mid-shake starts again from the resting place, not from the swing.
    ShowWrongAnswer(&lock);
    Wait(TapFeedback::kShakeSeconds + 0.1);
    EXPECT_EQ(lock.transform().drawnOffset(), glm::vec3(0.0f));
    EXPECT_EQ(lock.transform().position(), rest);
    EXPECT_EQ(WrongSounds(), 2);
    EXPECT_EQ(platform_.Vibrations(),
              (std::vector<int>{TapFeedback::kVibrateMilliseconds, TapFeedback::kVibrateMilliseconds}));
}

TEST_F(TapFeedbackTest, TheVibrationSwitchIsOnByDefaultAndHoldsAcrossStarts) {
    EXPECT_EQ(Object("Canvas/VibrationSwitch").GetComponent<engine::Image>()->sprite, "switch-on");
    Tap("VibrationSwitch");
    EXPECT_EQ(Object("Canvas/VibrationSwitch").GetComponent<engine::Image>()->sprite, "switch-off");
    EXPECT_EQ(Stored("Vibration"), 0);
    platform_ = engine::HeadlessPlatform();
    ShowWrongAnswer(&Object("Lock"));
    EXPECT_TRUE(platform_.Vibrations().empty());
    EXPECT_EQ(WrongSounds(), 1);  // the sound keeps to the effect switch alone

    LoadSceneText("FeedbackFixture", kFeedbackScene);  // the next start reads the choice
    Frames(1);
    EXPECT_EQ(Object("Canvas/VibrationSwitch").GetComponent<engine::Image>()->sprite, "switch-off");
    Tap("VibrationSwitch");
    EXPECT_EQ(Stored("Vibration"), 1);
    EXPECT_EQ(platform_.Vibrations().size(), 1u);  // turning it on is felt at once
}

TEST_F(TapFeedbackTest, APressedButtonSinksAndComesBackToWhereItWas) {
    engine::GameObject& button = Object("Button");
    const glm::vec3 rest = button.transform().localPosition();
    Tap("Button");
    Frames(5);
    EXPECT_GT(button.transform().drawnOffset().z, 0.05f);  // seen sinking
    EXPECT_EQ(button.transform().localPosition(), rest);   // where the game has it
    Tap("Button");                                         // again before it is back up
    Frames(5);
    EXPECT_LE(button.transform().drawnOffset().z, 0.2f + 1e-5f);
    Wait(0.3);
    EXPECT_EQ(button.transform().drawnOffset(), glm::vec3(0.0f));
}

TEST_F(TapFeedbackTest, APickedUpItemShowsItsNamesAndItsIconFliesFromTheRoomIntoItsSlot) {
    engine::GameObject& icon = Object("Canvas/FlyingIcon");
    EXPECT_FALSE(icon.activeSelf());
    const auto* slot = Object("Canvas/SlotIcon").GetComponent<engine::Image>();
    // The camera looks along +z from (0, 0, -10): the room's origin is the screen's centre.
    TapFeedback::instance->ShowPickup("Pencil", "鉛筆", "icon-Pencil", glm::vec3(0.0f), slot);
    auto* rect = icon.GetComponent<engine::RectTransform>();
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_EQ(icon.GetComponent<engine::Image>()->sprite, "icon-Pencil");
    EXPECT_LT(glm::length(rect->anchoredPosition), 1.0f);
    EXPECT_EQ(Line("Canvas/Caption/English"), "Pencil");
    EXPECT_EQ(Line("Canvas/Caption/Japanese"), "鉛筆");
    ASSERT_FALSE(platform_.Announced().empty());
    EXPECT_EQ(platform_.Announced().back(), "Pencil\n鉛筆");
    Wait(TapFeedback::kFlightSeconds / 2);
    const glm::vec2 half = rect->anchoredPosition;
    EXPECT_LT(half.x, -50.0f);  // on its way down to the left
    EXPECT_LT(half.y, -100.0f);
    Wait(TapFeedback::kFlightSeconds / 2 + 0.05);
    EXPECT_FALSE(icon.activeSelf());  // landed: the slot's own icon takes over
    EXPECT_NEAR(rect->anchoredPosition.x, -400.0f, 0.5f);
    EXPECT_NEAR(rect->anchoredPosition.y, -800.0f, 0.5f);
    EXPECT_TRUE(TapFeedback::instance->CaptionShown());
    Wait(TapFeedback::kCaptionSeconds);
    EXPECT_FALSE(TapFeedback::instance->CaptionShown());
}

}  // namespace
}  // namespace game
