// The cushions in the closet: a close-up on the shared back button that only opens while the
// closet door is open and no box is looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/Scripts/ZoomObjects/ClosetFixture.h"

namespace game::testing {
namespace {

using ZabutonsInMonoireTest = ClosetTest;

TEST_F(ZabutonsInMonoireTest, TheCushionsIgnoreTapsWhileTheClosetDoorIsShut) {
    StartGame({Flag::OpenedMonoire});
    EnterCloset();
    Tap("Zabutons");
    EXPECT_TRUE(AtView(Pos::Monoire));
    EXPECT_FALSE(SubCameraZoomSetter::instance->subCameraBackButtonObj);

    // Opened, then closed again with the door's back button: shut out once more.
    Tap("MonoireFusuma");
    EXPECT_TRUE(zabuton_->isClickable_Zabuton);
    engine::LogCapture closed(logger_);
    Tap("MonoireDoorBack");
    EXPECT_FALSE(zabuton_->isClickable_Zabuton);
    EXPECT_TRUE(closed.Contains("Zabuton Clickable? False"));
    Tap("Zabutons");
    EXPECT_TRUE(AtView(Pos::Monoire));
    EXPECT_FALSE(SubCameraZoomSetter::instance->subCameraBackButtonObj);
}

TEST_F(ZabutonsInMonoireTest, InTheCushionCloseUpNeitherBoxRespondsUntilTheBackButton) {
    StartWithClosetOpen();
    engine::LogCapture zoom(logger_);
    Tap("Zabutons");
    EXPECT_TRUE(AtView(Pos::Monoire_Zabuton));
    EXPECT_FALSE(Enabled("Zabutons"));
    EXPECT_FALSE(zabuton_->isClickable_Zabuton);
    EXPECT_FALSE(left_->isClickable_BoxLeft);
    EXPECT_FALSE(right_->isClickable_BoxRight);
    // The boxes' colliders stay on: only their flags refuse the taps.
    EXPECT_TRUE(Enabled("BoxLeftTap"));
    EXPECT_TRUE(Enabled("BoxRightTap"));
    const auto lines = zoom.InfoTexts();
    const std::vector<std::string> order{"Zabuton Clickable? False", "BoxLeft Clickable? False",
                                         "BoxRight Clickable? False"};
    auto at = lines.begin();
    for (const std::string& line : order) {
        at = std::find(at, lines.end(), line);
        EXPECT_NE(at, lines.end()) << line;
    }
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"MonoireDoorBack", "SharedBackButton"}));

    Tap("SharedBackButton");
    EXPECT_TRUE(AtView(Pos::Monoire));
    Frames(1);
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"MonoireDoorBack"});
    EXPECT_TRUE(Enabled("Zabutons"));
    EXPECT_TRUE(zabuton_->isClickable_Zabuton);
    EXPECT_TRUE(left_->isClickable_BoxLeft);
    EXPECT_TRUE(right_->isClickable_BoxRight);
    Tap("BoxRightTap");
    EXPECT_TRUE(AtView(Pos::Monoire_BoxRight));
}

TEST_F(ZabutonsInMonoireTest, LookingAtABoxShutsTheCushionsOutUntilItsBackButton) {
    StartWithClosetOpen();
    Tap("BoxLeftTap");
    zabuton_->OnClick();
    EXPECT_TRUE(AtView(Pos::Monoire_BoxLeft));
    EXPECT_FALSE(SubCameraZoomSetter::instance->subCameraBackButtonObj);
    Tap("BoxLeftBack");
    Tap("Zabutons");
    EXPECT_TRUE(AtView(Pos::Monoire_Zabuton));
}

}  // namespace
}  // namespace game::testing
