/*
 * Checks EaseValue against a table of points along each curve, including progress outside 0 to 1,
 * which is clamped.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Ease, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
    struct Case {
        Ease ease;
        double progress;
        double value;
    };
    // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75; InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.25, 0.25},     {Ease::OutQuad, 0.0, 0.0},      {Ease::OutQuad, 0.5, 0.75},
        {Ease::OutQuad, 1.0, 1.0},      {Ease::InOutQuad, 0.25, 0.125}, {Ease::InOutQuad, 0.5, 0.5},
        {Ease::InOutQuad, 0.75, 0.875}, {Ease::InOutQuad, 1.0, 1.0},    {Ease::OutQuad, -1.0, 0.0},
        {Ease::OutQuad, 2.0, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(EaseValue(c.ease, c.progress), c.value) << static_cast<int>(c.ease) << " at " << c.progress;
    }
}

}  // namespace
}  // namespace engine
