/*
 * Taps three buttons wired to a SceneChanger and checks which scene each one loads. The buttons
 * live in an extra scene registered beside the three usual ones, and the load counts of the
 * fixture show that a tap causes one load and no more.
 */
#include "Scripts/TitleAndClear/SceneChanger.h"
#include "tests/Scripts/TitleAndClear/SceneFlowTest.h"

namespace game::testing {
namespace {

class SceneChangerTest : public SceneFlowTest {
protected:
    void SetUp() override {
        RegisterThreeScenes();
        RegisterCountedScene("Buttons", R"({ "scene": "Buttons", "objects": [
            { "name": "Changer", "components": [ { "type": "SceneChanger" } ] },
            { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [ )" +
                                            UiButton("ToTitle", 0, 300, "Changer#SceneChanger", "ToTitleScene") + ", " +
                                            UiButton("ToGame", 0, 0, "Changer#SceneChanger", "ToGameScene") + ", " +
                                            UiButton("ToClear", 0, -300, "Changer#SceneChanger", "ToClearScene") +
                                            R"( ] } ] })");
    }
};

// At once (the end of the tap's frame), with no fade and no sound of its own.
TEST_F(SceneChangerTest, EachButtonLoadsItsSceneAtOnce) {
    for (const auto& [button, sceneName] : std::vector<std::pair<std::string, std::string>>{
             {"ToTitle", "TitleScene"}, {"ToGame", "GameScene"}, {"ToClear", "ClearScene"}}) {
        SCOPED_TRACE(button);
        // The previous case's tap left this scene, so it is loaded again for each button.
        LoadNow("Buttons");
        audio_.ClearPlayed();
        // Forgets the load of Buttons itself, so the total of 1 below comes from the tap alone.
        loads_.clear();
        Tap(button);
        EXPECT_EQ(runtime_.activeSceneName(), sceneName);
        EXPECT_EQ(loads_[sceneName], 1);
        EXPECT_EQ(TotalLoads(), 1);
        EXPECT_FALSE(Shown("WhiteCanvas"));
    }
}

}  // namespace
}  // namespace game::testing
