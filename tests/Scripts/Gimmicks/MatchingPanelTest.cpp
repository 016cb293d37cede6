// On/off pictures, picture wheels and ordered presses.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Scripts/Gimmicks/PictureMatchingPanel.h"
#include "Scripts/Gimmicks/SequencePuzzle.h"
#include "Scripts/Gimmicks/SpriteMatchPanel.h"
#include "engine/ui/Canvas.h"
#include "tests/support/GameTest.h"

namespace game::testing {
namespace {

// A 3x3 picture lock whose answer is an X (the scene shows every picture at first), a row of
// four picture wheels with three candidates, and a sequence lock of four buttons.
const char* kScene = R"({
  "scene": "Matching",
  "objects": [
    { "name": "Toggles", "components": [ { "type": "PictureMatchingPanel",
        "collectAnswer": [true, false, true, false, true, false, true, false, true],
        "pictures": [ "Toggles/P0", "Toggles/P1", "Toggles/P2", "Toggles/P3", "Toggles/P4",
                      "Toggles/P5", "Toggles/P6", "Toggles/P7", "Toggles/P8" ] } ],
      "children": [ { "name": "P0" }, { "name": "P1" }, { "name": "P2" }, { "name": "P3" }, { "name": "P4" },
                    { "name": "P5" }, { "name": "P6" }, { "name": "P7" }, { "name": "P8" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Candidates", "active": false, "children": [
        { "name": "Sakuramochi", "components": [ { "type": "Image", "sprite": "sakuramochi" } ] },
        { "name": "Kakuzara", "components": [ { "type": "Image", "sprite": "kakuzara" } ] },
        { "name": "Maruzara", "components": [ { "type": "Image", "sprite": "maruzara" } ] } ] },
      { "name": "Plates", "components": [ { "type": "SpriteMatchPanel",
          "spriteRenderers": [ "Canvas/Candidates/Sakuramochi#Image", "Canvas/Candidates/Kakuzara#Image",
                               "Canvas/Candidates/Maruzara#Image" ],
          "targetRenderers": [ "Canvas/Plates/T0#Image", "Canvas/Plates/T1#Image", "Canvas/Plates/T2#Image",
                               "Canvas/Plates/T3#Image" ] } ],
        "children": [
          { "name": "T0", "components": [ { "type": "RectTransform", "rect": [-300, 0, 150, 150] }, { "type": "Image", "sprite": "blank" },
              { "type": "Button", "onClick": [ { "target": "Canvas/Plates#SpriteMatchPanel", "method": "OnClick", "arg": 0 } ] } ] },
          { "name": "T1", "components": [ { "type": "RectTransform", "rect": [-100, 0, 150, 150] }, { "type": "Image", "sprite": "blank" },
              { "type": "Button", "onClick": [ { "target": "Canvas/Plates#SpriteMatchPanel", "method": "OnClick", "arg": 1 } ] } ] },
          { "name": "T2", "components": [ { "type": "RectTransform", "rect": [100, 0, 150, 150] }, { "type": "Image", "sprite": "blank" },
              { "type": "Button", "onClick": [ { "target": "Canvas/Plates#SpriteMatchPanel", "method": "OnClick", "arg": 2 } ] } ] },
          { "name": "T3", "components": [ { "type": "RectTransform", "rect": [300, 0, 150, 150] }, { "type": "Image", "sprite": "blank" },
              { "type": "Button", "onClick": [ { "target": "Canvas/Plates#SpriteMatchPanel", "method": "OnClick", "arg": 3 } ] } ] } ] },
      { "name": "Suits", "components": [ { "type": "SequencePuzzle" } ], "children": [
          { "name": "Spade", "components": [ { "type": "RectTransform", "rect": [-300, -500, 150, 150] }, { "type": "Image" },
              { "type": "Button", "onClick": [ { "target": "Canvas/Suits#SequencePuzzle", "method": "OnClick", "arg": 0 } ] } ] },
          { "name": "Heart", "components": [ { "type": "RectTransform", "rect": [-100, -500, 150, 150] }, { "type": "Image" },
              { "type": "Button", "onClick": [ { "target": "Canvas/Suits#SequencePuzzle", "method": "OnClick", "arg": 1 } ] } ] },
          { "name": "Diamond", "components": [ { "type": "RectTransform", "rect": [100, -500, 150, 150] }, { "type": "Image" },
              { "type": "Button", "onClick": [ { "target": "Canvas/Suits#SequencePuzzle", "method": "OnClick", "arg": 2 } ] } ] },
          { "name": "Club", "components": [ { "type": "RectTransform", "rect": [300, -500, 150, 150] }, { "type": "Image" },
              { "type": "Button", "onClick": [ { "target": "Canvas/Suits#SequencePuzzle", "method": "OnClick", "arg": 3 } ] } ] } ] }
    ] }
  ]
})";

// The tests drive the wheels and the buttons mostly through Tap, which goes by object name and
// runs the onClick wiring in the scene text. The picture lock has no buttons there, so its tests
// call ChangeActive directly.
class MatchingPanelTest : public GameTest {
protected:
    void SetUp() override {
        LoadSceneText("Matching", kScene);
        // The lookups have to follow the load, since the components exist only once the scene
        // does. The scene owns them; the fixture just borrows the pointers.
        toggles_ = scene().FindByPath("Toggles")->GetComponent<PictureMatchingPanel>();
        plates_ = scene().FindByPath("Canvas/Plates")->GetComponent<SpriteMatchPanel>();
        suits_ = scene().FindByPath("Canvas/Suits")->GetComponent<SequencePuzzle>();
    }
    // The states come back in the order of the panel's pictures list, so entry i lines up with
    // collectAnswer[i].
    std::vector<bool> ShownPictures() {
        std::vector<bool> shown;
        for (const auto& p : toggles_->pictures) shown.push_back(p->activeSelf());
        return shown;
    }
    // Gives the sprite name that wheel i shows now. The index is not checked, so i must be 0 to 3.
    std::string Plate(int i) { return plates_->targetRenderers[static_cast<std::size_t>(i)]->sprite; }

    // All three pointers are null until SetUp has loaded the scene.
    PictureMatchingPanel* toggles_ = nullptr;
    SpriteMatchPanel* plates_ = nullptr;
    SequencePuzzle* suits_ = nullptr;
};

TEST_F(MatchingPanelTest, PicturesStartHiddenAndToggleOnAndOff) {
    // The scene text leaves the pictures active, so nine hidden ones mean that the panel itself
    // hid them when it started.
    EXPECT_EQ(ShownPictures(), std::vector<bool>(9, false));
    EXPECT_FALSE(toggles_->CheckClear());
    // These are four of the five pictures in the X. With number 8 still hidden the answer must not
    // pass, and the next toggle completes it.
    for (int i : {0, 2, 4, 6}) toggles_->ChangeActive(i);
    EXPECT_FALSE(toggles_->CheckClear());
    toggles_->ChangeActive(8);
    EXPECT_TRUE(toggles_->CheckClear());
    // Toggling one picture twice gives back the earlier state and the earlier answer.
    toggles_->ChangeActive(5);
    // Picture 5 is not part of the X, so one picture too many spoils the answer.
    EXPECT_FALSE(toggles_->CheckClear());
    toggles_->ChangeActive(5);
    EXPECT_TRUE(toggles_->CheckClear());
    // Picture 4 is the centre of the X, so this is the opposite case: one picture too few.
    toggles_->ChangeActive(4);
    EXPECT_FALSE(toggles_->CheckClear());
    toggles_->ChangeActive(4);
    EXPECT_TRUE(toggles_->CheckClear());
    // The extra parentheses keep the commas in the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(ShownPictures(), (std::vector<bool>{true, false, true, false, true, false, true, false, true}));
}

TEST_F(MatchingPanelTest, APictureTheAnswerDoesNotNameMustStayHidden) {
    // Replacing the answer after the start works because CheckClear reads it at the time of the
    // call. Entries 2 to 8 are now absent and count as hidden.
    toggles_->collectAnswer = {false, true};  // shorter than the nine pictures
    toggles_->ChangeActive(1);
    EXPECT_TRUE(toggles_->CheckClear());
    // Picture 7 lies past the end of the two-entry answer. Showing it must fail the check, not be
    // skipped.
    toggles_->ChangeActive(7);
    EXPECT_FALSE(toggles_->CheckClear());
    engine::LogCapture bad(logger_);
    // The nine pictures have indices 0 to 8, so 9 is the first one out of range. It must give
    // exactly one logged error; the capture starts just before so that nothing earlier is counted.
    toggles_->ChangeActive(9);
    EXPECT_EQ(bad.ErrorTexts().size(), 1u);
}

TEST_F(MatchingPanelTest, PictureWheelsCycleThroughTheCandidates) {
    // Setup takes the answer, one candidate index for each wheel. It does not turn the wheels to
    // it: they all stand at candidate 0 afterwards.
    plates_->Setup({2, 0, 1, 0});
    EXPECT_EQ(plates_->numbers, std::vector<int>(4, 0));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Plate(i), "sakuramochi");
    // The button on T0 passes 0 to OnClick, which moves that wheel one candidate on. With three
    // candidates its index runs 0, 1, 2 and then 0 again.
    Tap("T0");
    EXPECT_EQ(Plate(0), "kakuzara");
    Tap("T0");
    EXPECT_EQ(Plate(0), "maruzara");
    EXPECT_EQ(plates_->numbers[0], 2);
    Tap("T0");  // three taps: back to the first candidate
    EXPECT_EQ(Plate(0), "sakuramochi");
    EXPECT_EQ(plates_->numbers[0], 0);
    EXPECT_EQ(Plate(1), "sakuramochi");  // the others are untouched
}

TEST_F(MatchingPanelTest, PictureWheelsAnswerFromTheIndicesNotTheImages) {
    plates_->Setup({2, 0, 1, 0});
    EXPECT_FALSE(plates_->CheckClear());
    // Two taps bring wheel 0 to index 2 and one tap brings wheel 2 to index 1. Wheels 1 and 3 stay
    // at 0, so the row reads {2, 0, 1, 0}, which is the answer.
    Tap("T0");
    Tap("T0");
    Tap("T2");
    EXPECT_TRUE(plates_->CheckClear());
    // The sprites now match no candidate, yet the check still passes because it compares numbers
    // with the answer.
    for (int i = 0; i < 4; ++i) plates_->targetRenderers[static_cast<std::size_t>(i)]->sprite = "something else";
    EXPECT_TRUE(plates_->CheckClear());
    plates_->collcctAnswers.clear();
    EXPECT_TRUE(plates_->CheckClear());         // nothing to compare
    plates_->collcctAnswers = {2, 0, 1, 0, 0};  // more positions than the row has
    // The first four positions still match; the fifth has no wheel to meet it, so the whole answer
    // fails.
    EXPECT_FALSE(plates_->CheckClear());
}

TEST_F(MatchingPanelTest, PressesAreJudgedInBlocksOfTheAnswersLength) {
    // Each case gives the presses and what must be left after the last one: the verdict, the kept
    // presses and how often the lock reset itself.
    struct Case {
        const char* name;
        std::vector<int> presses;  // 0 Spade, 1 Heart, 2 Diamond, 3 Club
        bool solved;
        std::vector<int> left;  // the presses kept afterwards
        int resets;
    };
    // The answer is Heart Spade Diamond (a b c); x is a stray Club.
    const Case cases[] = {
        {"exact", {1, 0, 2}, true, {1, 0, 2}, 0},
        {"short block kept", {1, 0}, false, {1, 0}, 0},
        {"wrong block dropped", {1, 0, 3}, false, {}, 1},
        {"x a b c", {3, 1, 0, 2}, false, {2}, 1},
        {"x x x a b c", {3, 3, 3, 1, 0, 2}, true, {1, 0, 2}, 1},
    };
    // Indexed by the press value, so the order must follow the onClick args in the scene: 0 for
    // Spade up to 3 for Club.
    const char* names[] = {"Spade", "Heart", "Diamond", "Club"};
    // In "x a b c" the first block is 3, 1, 0. It is full and wrong, so it is dropped and the 2
    // starts a new block, which leaves the right presses unsolved. With three strays the block 3,
    // 3, 3 is dropped whole and 1, 0, 2 fills the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        suits_->collectAnswer = {1, 0, 2};
        suits_->numberOfUserInputs = 3;
        // A solved block is kept, so without this the three presses of "exact" would run into the
        // next case.
        suits_->userInputs.clear();
        engine::LogCapture pressed(logger_);
        bool solved = false;
        for (int press : c.presses) {
            Tap(names[press]);
            // Checking after each press matters, because a wrong block is dropped by the check
            // made when it is just full. The variable ends up with the verdict on the last press.
            solved = suits_->CheckClear();  // as the owner does after every press
        }
        EXPECT_EQ(solved, c.solved);
        EXPECT_EQ(suits_->userInputs, c.left);
        const auto lines = pressed.InfoTexts();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "UserInputs Reset"), c.resets);
    }
}

TEST_F(MatchingPanelTest, SequenceEdges) {
    // No presses and a block of none: trivially solved.
    EXPECT_TRUE(suits_->CheckClear());
    // Presses past a block are kept without limit until the owner checks or resets.
    suits_->collectAnswer = {1, 0};
    suits_->numberOfUserInputs = 2;
    // OnClick alone only collects presses; judging and dropping are left to CheckClear.
    for (int i = 0; i < 5; ++i) suits_->OnClick(3);
    EXPECT_EQ(suits_->userInputs.size(), 5u);
    EXPECT_FALSE(suits_->CheckClear());
    // Five presses are not a block of two, so the failed check drops nothing, unlike a wrong block
    // of exactly the right length.
    EXPECT_EQ(suits_->userInputs.size(), 5u);
    engine::LogCapture reset(logger_);
    suits_->ResetInput();
    EXPECT_TRUE(suits_->userInputs.empty());
    // This is the same line that the block test counts to see its resets.
    EXPECT_EQ(reset.InfoTexts(), std::vector<std::string>{"UserInputs Reset"});
    // A block length longer than the answer can never match.
    suits_->numberOfUserInputs = 3;
    // The answer is still {1, 0}. The presses begin with it, but the block of three is longer, so
    // it is judged wrong and dropped.
    for (int press : {1, 0, 2}) suits_->OnClick(press);
    EXPECT_FALSE(suits_->CheckClear());
    EXPECT_TRUE(suits_->userInputs.empty());
}

}  // namespace
}  // namespace game::testing
