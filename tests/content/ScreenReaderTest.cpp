// What a screen reader is given on the phone page: the name of each view as it is entered,
// in both languages, a hint's newest tier and every question of the dialog.
#include <algorithm>
#include <string>

#include "Scripts/Accessibility/ViewAnnouncer.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "tests/content/ContentTest.h"

namespace game::testing {
namespace {

// Plays the game scene by tapping and compares the last text handed to the platform for
// announcement with what should be on show. Every test starts from a freshly loaded GameScene, so
// the first view is the north wall.
class ScreenReaderTest : public ContentTest {
protected:
    void SetUp() override { LoadContentScene("GameScene"); }
    std::string LastAnnounced() const {
        // Gives an empty text when nothing was announced, since back() on an empty list is
        // undefined; the caller's comparison then simply fails.
        return platform_.Announced().empty() ? std::string() : platform_.Announced().back();
    }
};

TEST_F(ScreenReaderTest, EveryViewHasANameInBothLanguages) {
    const auto* announcer = FindAny("ViewAnnouncer")->GetComponent<ViewAnnouncer>();
    ASSERT_NE(announcer, nullptr);
    // Ties the list's length to the enum, so a new close-up without a name fails here.
    ASSERT_EQ(announcer->closeUps.size(), static_cast<std::size_t>(SubCameraZoomSetter::subCameraPositions::Max));
    ASSERT_EQ(announcer->walls.size(), 4u);
    for (const auto& names : {announcer->closeUps, announcer->walls})
        for (const ViewName& name : names) EXPECT_FALSE(name.en.empty() || name.ja.empty()) << name.en << name.ja;
}

TEST_F(ScreenReaderTest, ViewsHintsAndQuestionsAreAnnouncedAsTheyAppear) {
    Frames(1);
    EXPECT_EQ(LastAnnounced(), "Room, north wall\n部屋・北側");
    Tap("LeftArrow");
    Frames(1);
    EXPECT_EQ(LastAnnounced(), "Room, west wall\n部屋・西側");
    Tap("FudzukueTap");
    Frames(1);
    EXPECT_EQ(LastAnnounced(), "Desk\n机");
    const std::size_t count = platform_.Announced().size();
    Frames(5);
    EXPECT_EQ(platform_.Announced().size(), count) << "a view is announced once, as it is entered";

    Tap("HintButton");
    // Searches for a part only, because the announcement goes on after it.
    EXPECT_NE(LastAnnounced().find("Desk Drawer / 机の引き出し\nThe desk's drawer"), std::string::npos)
        << LastAnnounced();
    Tap("HintNextButton");
    EXPECT_NE(LastAnnounced().find("Set the wheels, left to right"), std::string::npos) << LastAnnounced();
    Tap("HintCloseButton");

    Tap("MenuButton");
    Tap("TitleButton");
    ASSERT_TRUE(FindAny("ComfirmationPanel")->activeSelf());
    // Read from the dialog itself, so rewording the question does not break the test.
    const std::string en = FindAny("TextEn")->GetComponent<engine::Text>()->text;
    const std::string ja = FindAny("TextJa")->GetComponent<engine::Text>()->text;
    // Two empty labels would otherwise match an announcement of a lone line break.
    EXPECT_FALSE(en.empty() || ja.empty());
    EXPECT_EQ(LastAnnounced(), en + "\n" + ja);
}

}  // namespace
}  // namespace game::testing
