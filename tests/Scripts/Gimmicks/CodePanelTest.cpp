// Digit dials and letter wheels: what a tap shows, and how the checks compare.

#include <gtest/gtest.h>

#include <string>

#include "Scripts/Gimmicks/DialNumberChanger.h"
#include "Scripts/Gimmicks/PassNumberPanel.h"
#include "Scripts/Gimmicks/PassWordPanel.h"
#include "engine/ui/Canvas.h"
#include "tests/support/GameTest.h"

namespace game::testing {
namespace {

// Four dials (the third starts at 9, as the scene may set), six wheels whose labels the scene
// fills with a blank except the fourth, which reads "S" before it is ever turned.
const char* kScene = R"({
  "scene": "CodePanels",
  "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Dials", "components": [ { "type": "PassNumberPanel",
          "dialNumbers": [ "Canvas/Dials/Dial0#DialNumberChanger", "Canvas/Dials/Dial1#DialNumberChanger",
                           "Canvas/Dials/Dial2#DialNumberChanger", "Canvas/Dials/Dial3#DialNumberChanger" ] } ],
        "children": [
          { "name": "Dial0", "components": [ { "type": "RectTransform", "rect": [-300, 400, 150, 150] }, { "type": "Image" },
              { "type": "Button", "onClick": [ { "target": "Canvas/Dials/Dial0#DialNumberChanger", "method": "OnClick" } ] },
              { "type": "DialNumberChanger", "numberText": "Canvas/Dials/Dial0/Label#Text" } ],
            "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "0" } ] } ] },
          { "name": "Dial1", "components": [ { "type": "RectTransform", "rect": [-100, 400, 150, 150] }, { "type": "Image" },
              { "type": "Button", "onClick": [ { "target": "Canvas/Dials/Dial1#DialNumberChanger", "method": "OnClick" } ] },
              { "type": "DialNumberChanger", "numberText": "Canvas/Dials/Dial1/Label#Text" } ],
            "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "0" } ] } ] },
          { "name": "Dial2", "components": [ { "type": "RectTransform", "rect": [100, 400, 150, 150] }, { "type": "Image" },
              { "type": "Button", "onClick": [ { "target": "Canvas/Dials/Dial2#DialNumberChanger", "method": "OnClick" } ] },
              { "type": "DialNumberChanger", "number": 9, "numberText": "Canvas/Dials/Dial2/Label#Text" } ],
            "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "9" } ] } ] },
          { "name": "Dial3", "components": [ { "type": "RectTransform", "rect": [300, 400, 150, 150] }, { "type": "Image" },
              { "type": "Button", "onClick": [ { "target": "Canvas/Dials/Dial3#DialNumberChanger", "method": "OnClick" } ] },
              { "type": "DialNumberChanger", "numberText": "Canvas/Dials/Dial3/Label#Text" } ],
            "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "0" } ] } ] } ] },
      { "name": "Wheels", "components": [ { "type": "PassWordPanel",
          "wordTexts": [ "Canvas/Wheels/W0#Text", "Canvas/Wheels/W1#Text", "Canvas/Wheels/W2#Text",
                         "Canvas/Wheels/W3#Text", "Canvas/Wheels/W4#Text", "Canvas/Wheels/W5#Text" ] } ],
        "children": [
          { "name": "W0", "components": [ { "type": "RectTransform", "rect": [-375, -200, 140, 140] }, { "type": "Text", "text": " " },
              { "type": "Image" }, { "type": "Button", "onClick": [ { "target": "Canvas/Wheels#PassWordPanel", "method": "OnClick", "arg": 0 } ] } ] },
          { "name": "W1", "components": [ { "type": "RectTransform", "rect": [-225, -200, 140, 140] }, { "type": "Text", "text": " " },
              { "type": "Image" }, { "type": "Button", "onClick": [ { "target": "Canvas/Wheels#PassWordPanel", "method": "OnClick", "arg": 1 } ] } ] },
          { "name": "W2", "components": [ { "type": "RectTransform", "rect": [-75, -200, 140, 140] }, { "type": "Text", "text": " " },
              { "type": "Image" }, { "type": "Button", "onClick": [ { "target": "Canvas/Wheels#PassWordPanel", "method": "OnClick", "arg": 2 } ] } ] },
          { "name": "W3", "components": [ { "type": "RectTransform", "rect": [75, -200, 140, 140] }, { "type": "Text", "text": "S" },
              { "type": "Image" }, { "type": "Button", "onClick": [ { "target": "Canvas/Wheels#PassWordPanel", "method": "OnClick", "arg": 3 } ] } ] },
          { "name": "W4", "components": [ { "type": "RectTransform", "rect": [225, -200, 140, 140] }, { "type": "Text", "text": " " },
              { "type": "Image" }, { "type": "Button", "onClick": [ { "target": "Canvas/Wheels#PassWordPanel", "method": "OnClick", "arg": 4 } ] } ] },
          { "name": "W5", "components": [ { "type": "RectTransform", "rect": [375, -200, 140, 140] }, { "type": "Text", "text": " " },
              { "type": "Image" }, { "type": "Button", "onClick": [ { "target": "Canvas/Wheels#PassWordPanel", "method": "OnClick", "arg": 5 } ] } ] } ] }
    ] }
  ]
})";

// The closet box's wheel alphabet: a blank, then the letters in the wheel's own order.
const std::string kAlphabet = " UTSRQPOMLKHEFCBA";

class CodePanelTest : public GameTest {
protected:
    void SetUp() override {
        LoadSceneText("CodePanels", kScene);
        dials_ = scene().FindByPath("Canvas/Dials")->GetComponent<PassNumberPanel>();
        wheels_ = scene().FindByPath("Canvas/Wheels")->GetComponent<PassWordPanel>();
    }
    DialNumberChanger& Dial(int i) {
        return *scene().FindByPath("Canvas/Dials/Dial" + std::to_string(i))->GetComponent<DialNumberChanger>();
    }
    std::string DialLabel(int i) { return Dial(i).numberText->text; }
    std::string WheelLabel(int i) { return wheels_->wordTexts[static_cast<std::size_t>(i)]->text; }
    void TapDial(int i, int times) {
        for (int t = 0; t < times; ++t) Tap("Dial" + std::to_string(i));
    }
    // Turns wheel i to letter by taps, as a player would.
    void TurnWheelTo(int i, char letter) {
        const std::size_t target = kAlphabet.find(letter);
        ASSERT_NE(target, std::string::npos);
        while (wheels_->numbers[static_cast<std::size_t>(i)] != static_cast<int>(target)) Tap("W" + std::to_string(i));
    }

    PassNumberPanel* dials_ = nullptr;
    PassWordPanel* wheels_ = nullptr;
};

TEST_F(CodePanelTest, ADialTapShowsTheNextDigitAndNineGoesToZero) {
    TapDial(0, 1);
    EXPECT_EQ(Dial(0).number, 1);
    EXPECT_EQ(DialLabel(0), "1");
    TapDial(2, 1);
    EXPECT_EQ(Dial(2).number, 0);
    EXPECT_EQ(DialLabel(2), "0");
    // Ten taps: once round, back to the starting digit, shown in the label.
    TapDial(1, 7);
    EXPECT_EQ(DialLabel(1), "7");
    TapDial(1, 10);
    EXPECT_EQ(Dial(1).number, 7);
    EXPECT_EQ(DialLabel(1), "7");
}

TEST_F(CodePanelTest, TheDigitCheckComparesEveryDialAndChangesNothing) {
    dials_->collectAnswer = {3, 1, 4, 2};
    EXPECT_FALSE(dials_->CheckClear());
    TapDial(0, 3);
    TapDial(1, 1);
    TapDial(2, 5);  // from 9: 0 1 2 3 4
    TapDial(3, 1);  // one short of 2
    EXPECT_FALSE(dials_->CheckClear());
    EXPECT_EQ((std::vector<int>{Dial(0).number, Dial(1).number, Dial(2).number, Dial(3).number}),
              (std::vector<int>{3, 1, 4, 1}));
    EXPECT_EQ(DialLabel(3), "1");
    TapDial(3, 1);
    EXPECT_TRUE(dials_->CheckClear());
    EXPECT_TRUE(dials_->CheckClear());  // the entry stays as it is
    EXPECT_EQ(Dial(3).number, 2);
}

TEST_F(CodePanelTest, TheDigitCheckEdges) {
    // No answer set (a solved lock never sets it): nothing matches.
    EXPECT_FALSE(dials_->CheckClear());
    // An answer shorter than the row of dials: the dials past it never match.
    dials_->collectAnswer = {0, 0, 9};
    EXPECT_FALSE(dials_->CheckClear());
    // A panel with no dials has nothing to get wrong.
    PassNumberPanel empty;
    EXPECT_TRUE(empty.CheckClear());
}

TEST_F(CodePanelTest, AWheelTurnsThroughTheAlphabetAndAfterAToTheBlank) {
    wheels_->Setup("SAKURA", kAlphabet);
    EXPECT_EQ(wheels_->numbers, std::vector<int>(6, 0));
    Tap("W0");
    EXPECT_EQ(WheelLabel(0), "U");
    Tap("W0");
    EXPECT_EQ(WheelLabel(0), "T");
    TurnWheelTo(0, 'A');
    EXPECT_EQ(WheelLabel(0), "A");
    Tap("W0");
    EXPECT_EQ(wheels_->numbers[0], 0);
    EXPECT_EQ(WheelLabel(0), " ");
    Tap("W0");
    EXPECT_EQ(WheelLabel(0), "U");
    // E comes before F on this wheel.
    wheels_->numbers[1] = static_cast<int>(kAlphabet.find('H'));
    Tap("W1");
    EXPECT_EQ(WheelLabel(1), "E");
    Tap("W1");
    EXPECT_EQ(WheelLabel(1), "F");
}

TEST_F(CodePanelTest, TheLetterCheckReadsTheLabels) {
    wheels_->Setup("SAKURA", kAlphabet);
    const std::string word = "SAKURA";
    for (int i = 0; i < 6; ++i)
        if (i != 3) TurnWheelTo(i, word[static_cast<std::size_t>(i)]);
    // The fourth wheel was never turned: its label from the scene is compared, not its index.
    EXPECT_EQ(wheels_->numbers[3], 0);
    EXPECT_EQ(WheelLabel(3), "S");
    EXPECT_FALSE(wheels_->CheckClear());  // U wanted, S shown
    wheels_->collectAnswers = "SAKSRA";
    EXPECT_TRUE(wheels_->CheckClear());
    wheels_->collectAnswers = "SAKURA";
    TurnWheelTo(3, 'U');
    EXPECT_TRUE(wheels_->CheckClear());
    EXPECT_TRUE(wheels_->CheckClear());  // checking changes nothing
    // Only as many wheels as the word has letters are compared.
    wheels_->collectAnswers = "SAK";
    Tap("W5");
    EXPECT_TRUE(wheels_->CheckClear());
    // A word longer than the row of wheels cannot be spelt.
    wheels_->collectAnswers = "SAKURAS";
    EXPECT_FALSE(wheels_->CheckClear());
}

TEST_F(CodePanelTest, AWheelWithoutAPlaceIsReportedNotTurned) {
    // Before the owner has set the panel up there are no indices to turn.
    engine::LogCapture turned(logger_);
    Tap("W2");
    EXPECT_EQ(WheelLabel(2), " ");
    EXPECT_EQ(turned.ErrorTexts().size(), 1u);
    wheels_->Setup("SAKURA", kAlphabet);
    wheels_->OnClick(6);
    wheels_->OnClick(-1);
    EXPECT_EQ(turned.ErrorTexts().size(), 3u);
}

}  // namespace
}  // namespace game::testing
