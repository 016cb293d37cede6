// The pieces every room object shares: its clickable switches, the back buttons it owns
// (stacked two deep), and the signals that switch its neighbours.

#include <gtest/gtest.h>

#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "engine/input/TapRouter.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "tests/support/GameTest.h"

namespace game::testing {
namespace {

using Pos = SubCameraZoomSetter::subCameraPositions;

// A neighbour with a switch pair, as the cushions in the closet have.
class Neighbour : public engine::Component {
public:
    // Starts clickable; the signals of the box turn it off and on again.
    bool isClickable_Neighbour = true;
    int taps = 0;
    void EnableClickNeighbour() { SetClickable(logger(), isClickable_Neighbour, "Neighbour", true); }
    void DisableClickNeighbour() { SetClickable(logger(), isClickable_Neighbour, "Neighbour", false); }
    // The flag is checked here and not by the caller, so a click on a disabled neighbour still
    // arrives but is dropped without a count.
    void OnClick() {
        if (isClickable_Neighbour) ++taps;
    }
};

// A box with two stacked own back buttons: its lid (in place) and, under the lid, its lock.
class StackedBox : public engine::Component {
public:
    engine::ObjectRef buttonParent;
    // The Lid template has no Button component while the Key template has one, so the two cover
    // both cases of CreateOwnBackButton.
    engine::ObjectTemplate subCameraBackButton_Lid;
    engine::ObjectTemplate subCameraBackButton_Key;
    // Both refs are empty until their close-up opens and become empty again when the button is
    // destroyed, so they also tell which levels are open.
    engine::ObjectRef subCameraBackButtonObj_Lid;
    engine::ObjectRef subCameraBackButtonObj_Key;
    // The box knows nothing of the cushions: the scene text binds both signals to the neighbour's
    // methods by name.
    engine::Signal EnableClickNeighbour;
    engine::Signal DisableClickNeighbour;
    // The steps gone back, in the order of the taps.
    std::vector<std::string> backs;

    // Opens in place: the neighbour is switched off, but the camera is not moved.
    void OnLidClick() {
        DisableClickNeighbour.Raise();
        // The handler captures this and reads the member when clicked. It could not copy the ref,
        // which is assigned only after CreateOwnBackButton returns. The box must therefore outlive
        // its button.
        subCameraBackButtonObj_Lid = CreateOwnBackButton(scene(), subCameraBackButton_Lid, buttonParent, [this] {
            ZoomBackButtonClick(subCameraBackButtonObj_Lid, "Lid");
        });
    }
    // Goes one level deeper and adds a second button over the first. No signal is raised, since
    // the lid has already switched the neighbour off.
    void OnKeyClick() {
        SubCameraZoomSetter::instance->SetSubCameraPosition(Pos::Monoire_BoxLeft_Key);
        subCameraBackButtonObj_Key = CreateOwnBackButton(scene(), subCameraBackButton_Key, buttonParent, [this] {
            ZoomBackButtonClick(subCameraBackButtonObj_Key, "Key");
        });
    }
    // Takes the ref by reference so that destroying the button also empties the box's own member.
    void ZoomBackButtonClick(engine::ObjectRef& button, const char* step) {
        backs.emplace_back(step);
        // Only leaving the outer level gives the neighbour back; after the Key step the lid is
        // still open and it has to stay off.
        if (std::string(step) == "Lid") EnableClickNeighbour.Raise();
        DestroyBackButton(button);
    }
};

// Both templates use the back arrow's rect, and Buttons stretches over the whole canvas, so the
// new buttons land exactly on the arrow. Buttons comes after BackArrow among the canvas's
// children, which puts whatever is created in it on top.
const char* kScene = R"({
  "scene": "Protocol",
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "components": [ { "type": "Camera" } ] },
    { "name": "SubCamera", "components": [ { "type": "Camera", "depth": 1 } ] },
    { "name": "Zoom", "components": [ { "type": "SubCameraZoomSetter", "subCamera": "SubCamera#Camera" } ] },
    { "name": "Cushions", "components": [ { "type": "Neighbour" } ] },
    { "name": "Box", "components": [ { "type": "StackedBox", "buttonParent": "Canvas/Buttons",
        "subCameraBackButton_Lid": "@LidBack", "subCameraBackButton_Key": "@KeyBack",
        "EnableClickNeighbour": [ { "target": "Cushions#Neighbour", "method": "EnableClickNeighbour" } ],
        "DisableClickNeighbour": [ { "target": "Cushions#Neighbour", "method": "DisableClickNeighbour" } ] } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "BackArrow", "components": [ { "type": "RectTransform", "rect": [0, -860, 160, 160] }, { "type": "Image" },
            { "type": "Button" } ] },
        { "name": "Buttons", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ] } ] }
  ],
  "templates": {
    "LidBack": { "name": "LidBack", "components": [ { "type": "RectTransform", "rect": [0, -860, 160, 160] }, { "type": "Image" } ] },
    "KeyBack": { "name": "KeyBack", "components": [ { "type": "RectTransform", "rect": [0, -860, 160, 160] }, { "type": "Image" },
                                                    { "type": "Button" } ] }
  }
})";

class CloseUpProtocolTest : public GameTest {
protected:
    // Types, fields and handlers are registered before the load, because the scene text refers to
    // them by name. A signal can only be bound to a method registered as a handler.
    void SetUp() override {
        (*registry_)
            .Register<Neighbour>("Neighbour")
            .Handler("EnableClickNeighbour", &Neighbour::EnableClickNeighbour)
            .Handler("DisableClickNeighbour", &Neighbour::DisableClickNeighbour)
            .Handler("OnClick", &Neighbour::OnClick);
        (*registry_)
            .Register<StackedBox>("StackedBox")
            .Field("buttonParent", &StackedBox::buttonParent)
            .Field("subCameraBackButton_Lid", &StackedBox::subCameraBackButton_Lid)
            .Field("subCameraBackButton_Key", &StackedBox::subCameraBackButton_Key)
            .Field("EnableClickNeighbour", &StackedBox::EnableClickNeighbour)
            .Field("DisableClickNeighbour", &StackedBox::DisableClickNeighbour);
        LoadSceneText("Protocol", kScene);
        box_ = scene().FindByPath("Box")->GetComponent<StackedBox>();
        cushions_ = scene().FindByPath("Cushions")->GetComponent<Neighbour>();
    }

    // What a tap at the back arrow's place on the screen reaches.
    engine::GameObject* AtTheBackArrow() {
        std::string why;
        // The point comes from the arrow's own place, whatever covers it, and the hit test then
        // tells what a tap there would reach.
        const auto point = engine::TapPointOf(scene(), *scene().FindByPath("Canvas/BackArrow"), why);
        // EXPECT, because gtest allows ASSERT only in functions returning void.
        EXPECT_TRUE(point) << why;
        const engine::TapHit hit = engine::HitTest(scene(), *point);
        return hit.graphic ? &hit.graphic->gameObject() : nullptr;
    }

    // Plain pointers into the loaded scene, valid only as long as it stays loaded and the objects
    // are not destroyed.
    StackedBox* box_ = nullptr;
    Neighbour* cushions_ = nullptr;
};

TEST_F(CloseUpProtocolTest, SwitchesSetTheFlagAndSaySo) {
    engine::LogCapture switched(logger_);
    bool flag = true;
    SetClickable(logger_, flag, "Monoire", false);
    EXPECT_FALSE(flag);
    SetClickable(logger_, flag, "Monoire", true);
    EXPECT_TRUE(flag);
    SetClickable(logger_, flag, "Monoire", true);  // no change is said as well
    EXPECT_EQ(switched.InfoTexts(), (std::vector<std::string>{"Monoire Clickable? False", "Monoire Clickable? True",
                                                              "Monoire Clickable? True"}));
    EXPECT_STREQ(TrueFalse(true), "True");
    EXPECT_STREQ(TrueFalse(false), "False");
}

TEST_F(CloseUpProtocolTest, StackedOwnBackButtonsGoBackOneLevelPerTapAndTheNeighbourFollowsTheSignals) {
    box_->OnLidClick();
    EXPECT_FALSE(cushions_->isClickable_Neighbour);
    // Called directly, past any hit test, so it is the flag alone that keeps the count at 0.
    cushions_->OnClick();
    EXPECT_EQ(cushions_->taps, 0);
    box_->OnKeyClick();
    ASSERT_TRUE(box_->subCameraBackButtonObj_Lid);
    ASSERT_TRUE(box_->subCameraBackButtonObj_Key);
    // The template without a button was made one; both sit where the back arrow is, the
    // newest on top.
    EXPECT_NE(box_->subCameraBackButtonObj_Lid->GetComponent<engine::Button>(), nullptr);
    // Three things now share this point: the back arrow, the Lid button and, above them, the Key
    // button.
    EXPECT_EQ(AtTheBackArrow(), box_->subCameraBackButtonObj_Key.Get());

    Tap("KeyBack");
    EXPECT_EQ(box_->backs, std::vector<std::string>{"Key"});
    EXPECT_FALSE(box_->subCameraBackButtonObj_Key);
    ASSERT_TRUE(box_->subCameraBackButtonObj_Lid);
    // The Key step raises no signal, so the neighbour stays off until the lid is left too.
    EXPECT_FALSE(cushions_->isClickable_Neighbour);
    EXPECT_EQ(AtTheBackArrow(), box_->subCameraBackButtonObj_Lid.Get());

    Tap("LidBack");
    EXPECT_EQ(box_->backs, (std::vector<std::string>{"Key", "Lid"}));
    EXPECT_FALSE(box_->subCameraBackButtonObj_Lid);
    EXPECT_TRUE(cushions_->isClickable_Neighbour);
    // With both own buttons gone, the same point reaches the back arrow again.
    EXPECT_EQ(AtTheBackArrow(), scene().FindByPath("Canvas/BackArrow"));
    cushions_->OnClick();
    EXPECT_EQ(cushions_->taps, 1);
    EXPECT_TRUE(log_.Contains("Neighbour Clickable? False"));
    EXPECT_TRUE(log_.Contains("Neighbour Clickable? True"));
}

TEST_F(CloseUpProtocolTest, BackButtonsSurviveALostParentAndABadTemplate) {
    // The box's buttonParent still refers to this object after it is destroyed, which is the lost
    // parent the test needs.
    scene().Destroy(scene().FindByPath("Canvas/Buttons"));
    Frames(1);
    int clicks = 0;
    engine::ObjectRef button =
        CreateOwnBackButton(scene(), box_->subCameraBackButton_Key, box_->buttonParent, [&clicks] { ++clicks; });
    ASSERT_TRUE(button);
    EXPECT_EQ(button->parent(), nullptr);  // at the scene root
    // Clicked directly: at the scene root the button has no canvas above it through which a tap
    // could find it.
    button->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(clicks, 1);
    DestroyBackButton(button);
    // The ref is empty straight after the call, with no frame run in between.
    EXPECT_FALSE(button);
    DestroyBackButton(button);  // twice is harmless

    engine::LogCapture bad(logger_);
    // A default-made template has nothing to create from: the result is an empty ref and exactly
    // one error, although the parent is lost as well.
    EXPECT_FALSE(CreateOwnBackButton(scene(), engine::ObjectTemplate(), box_->buttonParent, [] {}));
    EXPECT_EQ(bad.ErrorTexts().size(), 1u);
}

}  // namespace
}  // namespace game::testing
