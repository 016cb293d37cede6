/*
 * Checks the close-up panel that shows a picked-up item as a model with its English and Japanese
 * names. The fixture fills two item slots, and the tests drive the panel by tapping those slots,
 * then read its state through the shared ZoomPanel instance. Opening hides the camera movement
 * panel and puts a model under a fixed parent; closing swaps the two panels back. Other tests
 * cover labels in a hidden panel, the camera its canvas draws through, and the rule of one panel
 * per scene.
 */
#include <string>
#include <vector>

#include "engine/scene/Camera.h"
#include "tests/Scripts/Items/ItemSceneTest.h"

namespace game {
namespace {

using Type = Item::Type;

class ZoomPanelTest : public testing::ItemSceneTest {
protected:
    void SetUp() override {
        LoadItemScene();
        // The order matters: the pencil lands in slot 0 and the shovel in slot 1, and the tests
        // address them by those numbers.
        Tap("Pencil");
        Tap("Shovel");
    }
    // Reads the instance on each call, so it follows a scene reload.
    ZoomPanel& panel() { return *ZoomPanel::instance; }
    // The models lying under the panel's model place.
    std::vector<std::string> Models() {
        std::vector<std::string> names;
        const engine::GameObject& parent = *panel().zoomObjParent;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) names.push_back(parent.Child(i).name());
        return names;
    }
    // The first tap selects the slot and the second opens the close-up; one more would close it.
    void OpenCloseUp(int slot) {
        TapSlot(slot);
        TapSlot(slot);
    }
};

TEST_F(ZoomPanelTest, StartsClosed) {
    EXPECT_FALSE(panel().zoomPanel->activeSelf());
    EXPECT_TRUE(panel().CameraMovePanel->activeSelf());
    EXPECT_TRUE(log_.Contains("English name"));  // the label's text as the scene left it
    EXPECT_EQ(panel().canvas.Get(), Find("Canvas")->GetComponent<engine::Canvas>());
    EXPECT_FALSE(panel().zoomItem);
}

TEST_F(ZoomPanelTest, OpenShowsTheSelectedItemsModelAndNames) {
    OpenCloseUp(1);
    EXPECT_TRUE(panel().zoomPanel->activeSelf());
    EXPECT_FALSE(panel().CameraMovePanel->activeSelf());
    EXPECT_EQ(Models(), std::vector<std::string>{"ShovelModel"});
    EXPECT_EQ(panel().itemEnglishName->text, "Shovel in English");
    EXPECT_EQ(panel().itemJapaneseName->text, "Shovelの和名");
    EXPECT_TRUE(log_.Contains("今拡大しようとしているアイテムはShovel"));

    // The template's own local placement, now relative to the model place.
    const engine::Transform& model = panel().zoomItem->transform();
    // The local values must survive the move to the new parent unchanged, so the model sits at
    // this offset from wherever the model place is.
    EXPECT_EQ(model.localPosition(), glm::vec3(0.5f, 0.25f, -1.0f));
    EXPECT_EQ(model.localEulerAngles(), glm::vec3(0.0f, 45.0f, 0.0f));
    EXPECT_EQ(model.localScale(), glm::vec3(2.0f));

    TapSlot(1);  // third tap: closed again, the model stays under the hidden panel
    EXPECT_FALSE(panel().zoomPanel->activeSelf());
    EXPECT_TRUE(panel().CameraMovePanel->activeSelf());
    EXPECT_EQ(Models(), std::vector<std::string>{"ShovelModel"});
}

TEST_F(ZoomPanelTest, AtMostOneModelAtATime) {
    OpenCloseUp(0);
    OpenCloseUp(1);
    // The models are counted after a frame, which leaves time for the replaced one to go.
    Frames(1);
    EXPECT_EQ(Models(), std::vector<std::string>{"ShovelModel"});
    EXPECT_EQ(panel().itemEnglishName->text, "Shovel in English");

    // Closing and opening again for the same item makes a new model in place of the old one.
    TapSlot(1);
    // Kept for comparison only; the model it points to is replaced below, so it must not be
    // dereferenced afterwards.
    const engine::GameObject* before = panel().zoomItem.Get();
    OpenCloseUp(1);
    Frames(1);
    EXPECT_EQ(Models(), std::vector<std::string>{"ShovelModel"});
    EXPECT_NE(panel().zoomItem.Get(), before);
    // Searches the whole scene, so a pencil model moved out from under the parent would be caught
    // too.
    EXPECT_EQ(scene().FindAll("PencilModel").size(), 0u);
}

TEST_F(ZoomPanelTest, LabelsAreFoundInAPanelThatStartsHidden) {
    testing::ItemSceneOptions options;
    options.zoomPanelStartsHidden = true;
    ReloadItemScene(options);
    // ASSERT rather than EXPECT, because the label is dereferenced below.
    ASSERT_TRUE(panel().itemEnglishName);
    ASSERT_TRUE(panel().itemJapaneseName);
    OpenCloseUp(0);  // the pencil is back in the first slot
    EXPECT_EQ(panel().itemJapaneseName->text, "Pencilの和名");
}

TEST_F(ZoomPanelTest, DrawsThroughTheCameraItIsGiven) {
    auto* main = Find("Main Camera")->GetComponent<engine::Camera>();
    auto* closeUp = scene().FindByPath("Close-up Camera")->GetComponent<engine::Camera>();
    panel().SetRenderCamera(closeUp);
    EXPECT_EQ(panel().canvas->renderCamera.Get(), closeUp);
    // Setting the first camera again shows that the change works in both directions.
    panel().SetRenderCamera(main);
    EXPECT_EQ(panel().canvas->renderCamera.Get(), main);
}

// The first panel, A, keeps the instance and B's object is gone a frame later. Unloading the scene
// must clear the instance, or it would point to a panel that no longer exists.
TEST_F(ZoomPanelTest, OnePanelPerScene) {
    LoadSceneText("GameScene", R"({ "objects": [
        { "name": "A", "components": [ { "type": "ZoomPanel" } ] },
        { "name": "B", "components": [ { "type": "ZoomPanel" } ] } ] })");
    EXPECT_EQ(ZoomPanel::instance->gameObject().name(), "A");
    Frames(1);
    EXPECT_EQ(Find("B"), nullptr);
    runtime_.UnloadScene();
    EXPECT_EQ(ZoomPanel::instance, nullptr);
}

}  // namespace
}  // namespace game
