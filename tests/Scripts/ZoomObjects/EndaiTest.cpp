// The garden bench: its close-up over the garden's, and the footwear that turns upside down
// for a second once the bench has been looked at, with overlapping turn-overs.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"
#include "tests/Scripts/ZoomObjects/GardenAndDoorsFixture.h"

namespace game::testing::garden {
namespace {

constexpr glm::vec3 kUpright{0, 180, 0};
constexpr glm::vec3 kUpsideDown{0, 180, 180};
// A tap's handler runs on the clock of the frame before its own (RoutineScheduler.h): a
// second's wait ends in the 59th frame after the tap's.
constexpr int kTurnedFrames = 59;

const char* const kPair0[] = {"Hakimono/Pair0/Piece0L", "Hakimono/Pair0/Piece0R"};
const char* const kPair1[] = {"Hakimono/Pair1/Piece1L", "Hakimono/Pair1/Piece1R"};

class EndaiTest : public GardenAndDoorsTest {
protected:
    void SetUp() override {
        WriteSave(Record({}, {Flag::OpenedShojiFacingGarden}));
        Load();
        EnterGarden();
    }
    // The piece's world orientation is these Euler angles (any equivalent form).
    bool Facing(const char* piece, glm::vec3 euler) {
        const glm::quat want = engine::Transform::EulerToQuat(euler);
        return std::abs(glm::dot(At(piece).transform().rotation(), want)) > 1.0f - 1e-5f;
    }
    template <std::size_t N>
    bool AllFacing(const char* const (&pieces)[N], glm::vec3 euler) {
        for (const char* piece : pieces)
            if (!Facing(piece, euler)) return false;
        return true;
    }
};

TEST_F(EndaiTest, BeforeTheBenchHasBeenLookedAtTheFootwearIgnoresTaps) {
    EXPECT_FALSE(endai().isClickable_hakimonos);
    endai().OnHakimonoClick(0);
    Frames(1);
    EXPECT_TRUE(AllFacing(kPair0, kUpright));
}

TEST_F(EndaiTest, TheBenchCloseUpSwitchesTheGardenOffAndItsBackButtonSwitchesItOn) {
    std::size_t mark = LogMark();
    Tap("Bench");
    EXPECT_EQ(CloseUp(), Pos::Endai);
    EXPECT_FALSE(Object<engine::BoxCollider>("Bench").enabled);
    EXPECT_TRUE(endai().isClickable_hakimonos);
    EXPECT_FALSE(garden().isClickable_garden);
    EXPECT_TRUE(LoggedSince(mark, "Garden Clickable? False"));
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"SharedBackButton", "GardenBack", "EndaiBack"}));

    mark = LogMark();
    Tap("EndaiBack");
    EXPECT_EQ(CloseUp(), Pos::Garden);
    EXPECT_TRUE(Object<engine::BoxCollider>("Bench").enabled);
    EXPECT_TRUE(garden().isClickable_garden);
    EXPECT_TRUE(LoggedSince(mark, "Garden Clickable? True"));
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"SharedBackButton", "GardenBack"}));
    // Once looked at, the footwear keeps taking taps.
    EXPECT_TRUE(endai().isClickable_hakimonos);
    EXPECT_TRUE(Reachable("Bench"));
}

TEST_F(EndaiTest, APairTurnsUpsideDownForASecondAndStandsUprightAfterwardsWhateverItsStartingPose) {
    Tap("Bench");
    for (const auto* pair : {&kPair0, &kPair1}) {
        const std::string name = std::string((*pair)[0]).substr(0, 14);  // "Hakimono/PairN"
        SCOPED_TRACE(name);
        Tap(name.substr(9));
        EXPECT_TRUE(AllFacing(*pair, kUpsideDown));
        Frames(kTurnedFrames - 1);
        EXPECT_TRUE(AllFacing(*pair, kUpsideDown));
        Frames(1);
        EXPECT_TRUE(AllFacing(*pair, kUpright));
    }
    // The other pair was never touched by the first pair's routine.
    EXPECT_TRUE(AllFacing(kPair0, kUpright));
}

TEST_F(EndaiTest, ASecondTapOnATurnedPairStartsASecondRoutineThatEndsASecondAfterIt) {
    Tap("Bench");
    Tap("Pair0");
    Wait(0.5);
    Tap("Pair0");  // sets the same upside-down pose again
    EXPECT_TRUE(AllFacing(kPair0, kUpsideDown));
    Frames(kTurnedFrames - 31);
    // The first routine's second is over: upright, although the second tap is only half a
    // second old.
    EXPECT_TRUE(AllFacing(kPair0, kUpright));

    // The second routine still runs: it turns the pair upright again a second after its tap.
    At(kPair0[0]).transform().SetEulerAngles({0, 0, 0});
    Frames(30);
    EXPECT_TRUE(Facing(kPair0[0], {0, 0, 0}));
    Frames(1);
    EXPECT_TRUE(AllFacing(kPair0, kUpright));
}

TEST_F(EndaiTest, BackWhileAPairIsTurnedOverLetsItTurnUprightInTheGardenView) {
    Tap("Bench");
    Tap("Pair1");
    Tap("EndaiBack");
    EXPECT_EQ(CloseUp(), Pos::Garden);
    EXPECT_TRUE(AllFacing(kPair1, kUpsideDown));
    Frames(kTurnedFrames - 1);
    EXPECT_TRUE(AllFacing(kPair1, kUpright));

    // Taps still turn the footwear after leaving the bench.
    endai().OnHakimonoClick(0);
    EXPECT_TRUE(AllFacing(kPair0, kUpsideDown));
}

TEST_F(EndaiTest, APairIndexFromBadWiringIsReported) {
    Tap("Bench");
    endai().OnHakimonoClick(2);
    endai().OnHakimonoClick(-1);
    EXPECT_EQ(log_.ErrorTexts().size(), 2u);
}

}  // namespace
}  // namespace game::testing::garden
