// The picture frame: the screwdriver takes its screws out for good; from then on a tap on the
// frame swings the picture aside in place, and the shared back button swings it back.

#include <gtest/gtest.h>

#include "Scripts/ZoomObjects/Picture.h"
#include "tests/Scripts/ZoomObjects/ChestPictureAndPianoFixture.h"

namespace game::testing {
namespace {

using chest_fixture::Near;

const glm::vec3 kClosedPosition{7.5f, 8.0f, -10.0f};
const glm::vec3 kClosedRotation{0.0f, 0.0f, 0.0f};
const glm::vec3 kOpenPosition{4.0f, 8.0f, -10.0f};
const glm::vec3 kOpenRotation{0.0f, 270.0f, 0.0f};

class PictureTest : public ChestPictureAndPianoTest {
protected:
    Picture& frame() { return Get<Picture>("PictureOnWall"); }
    void ExpectClosed() {
        EXPECT_THAT(LocalPosition("PictureOnWall/Painting"), Near(kClosedPosition));
        EXPECT_THAT(LocalEuler("PictureOnWall/Painting"), Near(kClosedRotation));
    }
    void ExpectOpen() {
        EXPECT_THAT(LocalPosition("PictureOnWall/Painting"), Near(kOpenPosition));
        EXPECT_THAT(LocalEuler("PictureOnWall/Painting"), Near(kOpenRotation));
    }
};

TEST_F(PictureTest, WithoutTheScrewdriverTheScrewsStayAndTheBackButtonLeavesThePictureClosed) {
    StartGame({}, {Item::Type::ScrewDriver, Item::Type::MusicScore});
    EXPECT_FALSE(frame().isUnscrewed);
    EXPECT_TRUE(Shown("Screws"));
    Tap("PictureOnWall");
    engine::LogCapture zoom(logger_);
    Tap("Frame");
    EXPECT_EQ(Lines(zoom, "Set SubCameraPosPictureZoom"), 1);
    EXPECT_FALSE(frame().flameCollider->enabled);
    EXPECT_FALSE(CanTap("Frame"));
    ASSERT_EQ(Count("SharedBackButton"), 1u);

    // Nothing selected, then the wrong item selected.
    engine::LogCapture none(logger_);
    Tap("Screws");
    EXPECT_EQ(Lines(none, "まだ持っていないアイテムです"), 1);
    Select(Item::Type::MusicScore);
    Tap("Screws");
    EXPECT_TRUE(Shown("Screws"));
    EXPECT_GE(SlotOf(Item::Type::ScrewDriver), 0);
    EXPECT_FALSE(SavedFlag(SaveManager::GimmickFlag::UnscrewedFromPicture));
    ExpectClosed();

    engine::LogCapture back(logger_);
    Tap("SharedBackButton");
    EXPECT_EQ(Lines(back, "Set SubCameraPosPicture"), 1);
    Frames(1);
    EXPECT_EQ(Count("SharedBackButton"), 0u);
    EXPECT_TRUE(frame().flameCollider->enabled);
    ExpectClosed();
    EXPECT_TRUE(Effects().empty());  // the picture makes no sound
}

TEST_F(PictureTest, TheScrewdriverTakesTheScrewsOutAndSwingsThePictureAsideUntilBack) {
    StartGame({}, {Item::Type::ScrewDriver});
    Tap("PictureOnWall");
    Tap("Frame");
    Select(Item::Type::ScrewDriver);
    engine::LogCapture unscrew(logger_);
    Tap("Screws");
    EXPECT_EQ(Lines(unscrew, "Set SubCameraPosPicture"), 1);
    EXPECT_FALSE(Shown("Screws"));
    ExpectOpen();
    EXPECT_EQ(SlotOf(Item::Type::ScrewDriver), -1);
    EXPECT_TRUE(SavedUsed(Item::Type::ScrewDriver));
    EXPECT_TRUE(SavedFlag(SaveManager::GimmickFlag::UnscrewedFromPicture));
    EXPECT_EQ(Count("SharedBackButton"), 1u);  // the frame's button is still the way back
    EXPECT_FALSE(CanTap("Frame"));

    Tap("SharedBackButton");
    Frames(1);
    ExpectClosed();
    EXPECT_TRUE(frame().flameCollider->enabled);
    EXPECT_EQ(Count("SharedBackButton"), 0u);

    // From now on the frame opens in place.
    engine::LogCapture again(logger_);
    Tap("Frame");
    EXPECT_EQ(Lines(again, "Set SubCameraPosPictureZoom"), 0);
    ExpectOpen();
    EXPECT_TRUE(Effects().empty());
}

TEST_F(PictureTest, AfterARestartTheScrewsAreGoneAndTheFrameOpensWithoutMovingTheCamera) {
    StartGame({SaveManager::GimmickFlag::UnscrewedFromPicture}, {}, {Item::Type::ScrewDriver});
    EXPECT_TRUE(frame().isUnscrewed);
    EXPECT_FALSE(Shown("Screws"));
    ExpectClosed();
    Tap("PictureOnWall");

    engine::LogCapture open(logger_);
    Tap("Frame");
    EXPECT_EQ(open.InfoTexts(), std::vector<std::string>{});  // no camera move
    ExpectOpen();
    EXPECT_FALSE(frame().flameCollider->enabled);
    EXPECT_FALSE(CanTap("Frame"));  // not again while its back button is there
    ASSERT_EQ(Count("SharedBackButton"), 1u);

    Tap("SharedBackButton");
    Frames(1);
    ExpectClosed();
    EXPECT_TRUE(CanTap("Frame"));
    EXPECT_EQ(Count("SharedBackButton"), 0u);
}

}  // namespace
}  // namespace game::testing
