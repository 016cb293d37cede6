// The dots that count a sequence lock's presses.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "Scripts/Gimmicks/SequencePuzzle.h"
#include "tests/support/GameTest.h"

namespace game::testing {
namespace {

const char* kScene = R"({ "scene": "Progress", "objects": [
    { "name": "Lock", "components": [ { "type": "SequencePuzzle", "collectAnswer": [1, 0, 2],
        "numberOfUserInputs": 3, "progressDots": ["Lock/Dot0/Lit", "Lock/Dot1/Lit", "Lock/Dot2/Lit"] } ],
      "children": [
        { "name": "Dot0", "children": [ { "name": "Lit", "active": false } ] },
        { "name": "Dot1", "children": [ { "name": "Lit", "active": false } ] },
        { "name": "Dot2", "children": [ { "name": "Lit", "active": false } ] } ] } ] })";

class SequenceProgressTest : public GameTest {
protected:
    std::vector<bool> Lit() {
        std::vector<bool> lit;
        for (int i = 0; i < 3; ++i)
            lit.push_back(scene().FindByPath("Lock/Dot" + std::to_string(i) + "/Lit")->activeSelf());
        return lit;
    }
};

TEST_F(SequenceProgressTest, ADotLightsPerPressAndAWrongBlockPutsThemOut) {
    LoadSceneText("Progress", kScene);
    auto* lock = scene().FindByPath("Lock")->GetComponent<SequencePuzzle>();
    lock->OnClick(1);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(lock->CheckClear());  // half a block: the presses are kept
    lock->OnClick(2);
    lock->OnClick(2);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(lock->BlockComplete());
    EXPECT_FALSE(lock->CheckClear());  // wrong: thrown away, and so are the dots
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false}));
    for (int press : {1, 0, 2}) lock->OnClick(press);
    EXPECT_TRUE(lock->CheckClear());
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true}));  // the right order stays shown
}

// A lock's button press as the locks make it: judged at once, and only a whole block that is
// wrong shakes the lock's face (a buzz for each shake).
TEST_F(SequenceProgressTest, APressIsJudgedAtOnceAndAWholeWrongBlockShakesTheFace) {
    LoadSceneText("Pressed", R"({ "scene": "Pressed", "objects": [
        { "name": "TapFeedback", "components": [ { "type": "TapFeedback" } ] },
        { "name": "Camera", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] },
        { "name": "Lock", "components": [ { "type": "SequencePuzzle", "collectAnswer": [1, 0],
            "numberOfUserInputs": 2, "face": "Lock/Face" } ], "children": [ { "name": "Face" } ] } ] })");
    Frames(1);
    auto* lock = scene().FindByPath("Lock")->GetComponent<SequencePuzzle>();
    const engine::Transform& face = scene().FindByPath("Lock/Face")->transform();
    EXPECT_FALSE(lock->Press(1));
    Frames(3);
    EXPECT_EQ(face.drawnOffset(), glm::vec3(0.0f)) << "half a block";
    EXPECT_FALSE(lock->Press(1));
    Frames(3);
    EXPECT_GT(glm::length(face.drawnOffset()), 0.001f) << "a wrong block";
    EXPECT_EQ(platform_.Vibrations().size(), 1u);
    Wait(1.0);
    EXPECT_FALSE(lock->Press(1));
    EXPECT_TRUE(lock->Press(0));
    EXPECT_EQ(platform_.Vibrations().size(), 1u);
}

}  // namespace
}  // namespace game::testing
