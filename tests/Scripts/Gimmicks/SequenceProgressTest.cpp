// The dots that count a sequence lock's presses.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace game::testing
