#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "Scripts/Feedback/LeavingPart.h"
#include "engine/input/TapRouter.h"
#include "engine/render/MeshPick.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A lid in front of the camera with a dial on it (its digit pinned to it on a canvas) and a
// hidden part, and a second viewpoint to turn the camera to.
constexpr const char* kLidScene = R"({ "scene": "LeavingFixture", "objects": [
    { "name": "Camera", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] },
    { "name": "Box", "children": [
        { "name": "Lid", "position": [0, 1, 0], "components": [
            { "type": "MeshRenderer", "shape": "box", "size": [3, 0.2, 3], "texture": "lacquer" } ], "children": [
            { "name": "Dial", "position": [1, 0, -1.6], "components": [
                { "type": "MeshRenderer", "shape": "cylinder", "size": [0.4, 0.1, 0.4] } ] },
            { "name": "Hidden", "active": false, "components": [ { "type": "MeshRenderer" } ] } ] } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "DialLabel", "components": [ { "type": "RectTransform", "rect": [0, 0, 130, 130] },
            { "type": "WorldAnchor", "target": "Box/Lid/Dial" } ], "children": [
            { "name": "Digit", "components": [ { "type": "RectTransform", "rect": [0, 0, 140, 140] },
                { "type": "Text", "text": "7", "fontSize": 92, "raycastTarget": true } ] } ] } ] } ] })";

constexpr double kHold = 0.25;
constexpr double kMove = 0.5;
const glm::vec3 kAside{4.0f, 1.5f, 0.0f};

class LeavingPartTest : public testing::GameTest {
protected:
    void SetUp() override {
        LoadSceneText("LeavingFixture", kLidScene);
        Frames(1);
    }
    // What the game does: the lid goes at once, its stand-in goes on being seen.
    engine::GameObject* TakeLidAway() {
        engine::GameObject* lid = Find("Box/Lid");
        engine::GameObject* standIn = LeavingPart::Make(lid, {kHold, kMove, {kAside}, glm::vec3(0.0f, 0.0f, -10.0f)});
        lid->SetActive(false);
        return standIn;
    }
    LeavingPart* StandIn() {
        engine::GameObject* root = Find("Box/Lid (leaving)");
        return root ? root->GetComponent<LeavingPart>() : nullptr;
    }
    engine::GameObject* DigitCopy() { return Find("Canvas/DialLabel (leaving)/Digit"); }
    glm::vec2 DigitAt() { return DigitCopy()->parent()->GetComponent<engine::RectTransform>()->anchoredPosition; }
    glm::vec2 LidOnScreen() {
        glm::vec2 point(0.0f);
        engine::Camera::Active(scene())->WorldToViewportPoint(glm::vec3(0.0f, 1.0f, 0.0f), point);
        return point;
    }
};

TEST_F(LeavingPartTest, TheStandInDrawsWhatWasShownAndIsSeenWhereThePartWasThenAlongItsPath) {
    ASSERT_NE(TakeLidAway(), nullptr);
    ASSERT_NE(StandIn(), nullptr);
    const engine::GameObject* root = &StandIn()->gameObject();
    const auto* lid = root->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->texture, "lacquer");
    EXPECT_NE(root->FindChild("Dial"), nullptr);
    EXPECT_EQ(root->FindChild("Hidden"), nullptr);  // not shown, not copied
    ASSERT_NE(DigitCopy(), nullptr);
    EXPECT_EQ(DigitCopy()->GetComponent<engine::Text>()->text, "7");
    EXPECT_FALSE(DigitCopy()->GetComponent<engine::Text>()->raycastTarget);

    // Drawn where the lid was, through the moment it is held there.
    const glm::vec3 drawnAt = glm::vec3(root->transform().DrawnToWorld()[3]);
    EXPECT_NEAR(glm::distance(drawnAt, glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-3f);
    const glm::vec2 digitFirst = DigitAt();
    Wait(kHold - 0.05);
    EXPECT_NEAR(glm::length(StandIn()->DrawnOffset()), 0.0f, 1e-3f);
    // On its way, the digit riding on the dial.
    Wait(kMove * 0.5);
    const glm::vec3 midway = StandIn()->DrawnOffset();
    EXPECT_GT(midway.x, 0.5f);
    EXPECT_LT(midway.x, kAside.x);
    EXPECT_GT(glm::distance(DigitAt(), digitFirst), 20.0f);
    Wait(kMove * 0.5 - 0.1);
    EXPECT_GT(StandIn()->DrawnOffset().x, midway.x);
    // Arrived, then gone with its digit.
    Wait(0.2);
    EXPECT_EQ(StandIn(), nullptr);
    EXPECT_EQ(DigitCopy(), nullptr);
}

TEST_F(LeavingPartTest, NothingThatAsksWhereThingsAreFindsTheStandIn) {
    TakeLidAway();
    Frames(2);
    ASSERT_NE(StandIn(), nullptr);
    // Not in the way of a tap or of the view's check of what covers what, nor of the digit.
    const glm::vec2 point = LidOnScreen();
    const engine::Ray ray = engine::Camera::Active(scene())->ViewportPointToRay(point);
    engine::MeshPicker picker;
    EXPECT_FALSE(picker.Nearest(scene(), ray).has_value());
    const engine::TapHit hit = engine::HitTest(scene(), point);
    EXPECT_EQ(hit.graphic, nullptr);
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(LeavingPartTest, TheStandInGoesAtOnceWhenTheViewChanges) {
    TakeLidAway();
    Frames(2);
    ASSERT_NE(StandIn(), nullptr);
    Find("Camera")->transform().SetLocalPosition({5.0f, 0.0f, -10.0f});
    Frames(1);
    EXPECT_EQ(StandIn(), nullptr);
    EXPECT_EQ(DigitCopy(), nullptr);
}

TEST_F(LeavingPartTest, AHiddenOrMissingPartHasNoStandIn) {
    EXPECT_EQ(LeavingPart::Make(nullptr, {}), nullptr);
    engine::GameObject* lid = Find("Box/Lid");
    lid->SetActive(false);
    EXPECT_EQ(LeavingPart::Make(lid, {}), nullptr);
    Frames(1);
    EXPECT_EQ(Find("Box/Lid (leaving)"), nullptr);
}

}  // namespace
}  // namespace game
