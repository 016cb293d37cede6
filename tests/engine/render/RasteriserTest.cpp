#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include <glm/gtc/constants.hpp>

#include "engine/render/Rasteriser.h"

namespace engine {
namespace {

std::vector<Polyline> Contours(const Path& path) { return path.Flatten(Rasteriser::kTolerance); }

Path RectPath(glm::vec2 min, glm::vec2 size) {
    Path p;
    p.AddRect(min, size);
    return p;
}

float At(const std::vector<float>& coverage, int width, int x, int y) {
    return coverage[static_cast<std::size_t>(y) * width + x];
}

float Sum(const std::vector<float>& coverage) { return std::accumulate(coverage.begin(), coverage.end(), 0.0f); }

}  // namespace

TEST(Rasteriser, CoverageIsTheAreaOfEachPixelInside) {
    // x from 1.25 to 3.5, y from 0.5 to 2: every edge pixel holds exactly its covered part.
    const auto c = Rasteriser::Coverage(Contours(RectPath({1.25f, 0.5f}, {2.25f, 1.5f})), 5, 3);
    const float expected[3][5] = {{0, 0.375f, 0.5f, 0.25f, 0}, {0, 0.75f, 1, 0.5f, 0}, {0, 0, 0, 0, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_NEAR(At(c, 5, x, y), expected[y][x], 1e-5f) << x << "," << y;
}

TEST(Rasteriser, SlantedAndCurvedEdgesAreAntialiasedWithTheRightArea) {
    Path circle;
    circle.AddEllipse({16.0f, 16.0f}, {10.0f, 10.0f});
    const auto c = Rasteriser::Coverage(Contours(circle), 32, 32);
    // Flattening may shave up to the tolerance off the whole perimeter, no more.
    EXPECT_NEAR(Sum(c), glm::pi<float>() * 100.0f, 2.0f * glm::pi<float>() * 10.0f * Rasteriser::kTolerance);
    EXPECT_FLOAT_EQ(At(c, 32, 16, 16), 1.0f);
    EXPECT_FLOAT_EQ(At(c, 32, 0, 0), 0.0f);
    const auto partial = std::count_if(c.begin(), c.end(), [](float v) { return v > 0.02f && v < 0.98f; });
    EXPECT_GT(partial, 40);  // a ring of soft pixels around the edge

    // A square turned 45 degrees: its area, and a pixel cut by the diagonal half covered.
    Path diamond;
    diamond.AddPolygon({{8, 0}, {16, 8}, {8, 16}, {0, 8}});
    const auto d = Rasteriser::Coverage(Contours(diamond), 16, 16);
    EXPECT_NEAR(Sum(d), 128.0f, 1e-3f);
    EXPECT_NEAR(At(d, 16, 8, 0), 0.5f, 1e-5f);
}

TEST(Rasteriser, ShapesReachingPastTheImageAreClippedNotDistorted) {
    // From x = -5 (left of the image) to 2.5, and from y = -3 to 40 (beyond both edges).
    const auto c = Rasteriser::Coverage(Contours(RectPath({-5.0f, -3.0f}, {7.5f, 43.0f})), 4, 4);
    for (int y = 0; y < 4; ++y) {
        EXPECT_FLOAT_EQ(At(c, 4, 0, y), 1.0f);
        EXPECT_FLOAT_EQ(At(c, 4, 1, y), 1.0f);
        EXPECT_FLOAT_EQ(At(c, 4, 2, y), 0.5f);
        EXPECT_FLOAT_EQ(At(c, 4, 3, y), 0.0f);
    }
    // A slanted edge crossing the left border keeps its slope inside the image.
    Path wedge;
    wedge.AddPolygon({{-4, 0}, {4, 0}, {4, 8}});
    const auto w = Rasteriser::Coverage(Contours(wedge), 4, 8);
    // The part right of x = 0: under the edge y = x + 4 from x = 0 to 4.
    EXPECT_NEAR(Sum(w), 24.0f, 1e-3f);
    EXPECT_TRUE(Rasteriser::Coverage(Contours(RectPath({10, 10}, {5, 5})), 4, 4) == std::vector<float>(16, 0.0f));
}

TEST(Rasteriser, OppositeWindingCutsHolesAndSameWindingUnites) {
    Path ring;
    ring.AddRect({0, 0}, {10, 10});
    ring.AddPolygon({{3, 3}, {3, 7}, {7, 7}, {7, 3}});  // wound the other way
    const auto c = Rasteriser::Coverage(Contours(ring), 10, 10);
    EXPECT_FLOAT_EQ(At(c, 10, 5, 5), 0.0f);
    EXPECT_FLOAT_EQ(At(c, 10, 1, 1), 1.0f);
    EXPECT_NEAR(Sum(c), 100.0f - 16.0f, 1e-3f);

    Path overlap;  // two squares wound alike, overlapping: covered once, not twice
    overlap.AddRect({0, 0}, {6, 6});
    overlap.AddRect({3, 3}, {6, 6});
    EXPECT_NEAR(Sum(Rasteriser::Coverage(Contours(overlap), 10, 10)), 36.0f + 36.0f - 9.0f, 1e-3f);
}

TEST(Rasteriser, StrokesCoverTheirWidthWithCapsAndJoins) {
    struct Case {
        const char* name;
        LineCap cap;
        LineJoin join;
        float area;
    };
    // An L of two 8-unit legs, 2 wide: the legs' quads overlap in one unit square at the
    // corner, and the join fills (part of) the unit square outside it.
    const Case cases[] = {
        {"butt, miter", LineCap::Butt, LineJoin::Miter, 8 * 2 + 8 * 2},
        {"butt, bevel", LineCap::Butt, LineJoin::Bevel, 8 * 2 + 8 * 2 - 0.5f},
        {"butt, round", LineCap::Butt, LineJoin::Round, 8 * 2 + 8 * 2 - 1 + glm::pi<float>() / 4},
        {"square, miter", LineCap::Square, LineJoin::Miter, 8 * 2 + 8 * 2 + 2 + 2},
        {"round, miter", LineCap::Round, LineJoin::Miter, 8 * 2 + 8 * 2 + glm::pi<float>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path l;
        l.AddPolygon({{4, 4}, {12, 4}, {12, 12}}, false);
        StrokeStyle style;
        style.width = 2.0f;
        style.cap = c.cap;
        style.join = c.join;
        const auto coverage = Rasteriser::Coverage(StrokeOutline(Contours(l), style, Rasteriser::kTolerance), 20, 20);
        EXPECT_NEAR(Sum(coverage), c.area, 0.05f);
        EXPECT_FLOAT_EQ(At(coverage, 20, 8, 3), 1.0f);  // on the first leg
        EXPECT_FLOAT_EQ(At(coverage, 20, 8, 5), 0.0f);  // beside it
    }
    // A closed outline strokes every side and leaves the inside empty.
    Path box = RectPath({4, 4}, {10, 10});
    StrokeStyle style;
    style.width = 2.0f;
    const auto outline = Rasteriser::Coverage(StrokeOutline(Contours(box), style, Rasteriser::kTolerance), 20, 20);
    EXPECT_NEAR(Sum(outline), 12 * 12 - 8 * 8, 1e-2f);
    EXPECT_FLOAT_EQ(At(outline, 20, 9, 9), 0.0f);
}

TEST(Rasteriser, FillsBlendSourceOverInPremultipliedColour) {
    Bitmap bitmap(4, 4);
    Rasteriser r(bitmap);
    r.Fill(RectPath({0, 0}, {4, 4}), Paint::Solid({0, 0, 1, 1}));
    r.Fill(RectPath({0, 0}, {2, 4}), Paint::Solid({1, 0, 0, 1}), 0.5f);
    r.Fill(RectPath({3, 0}, {0.5f, 4}), Paint::Solid({1, 1, 1, 1}));  // half of column 3
    const glm::vec4 blend = bitmap.Get(0, 0), blue = bitmap.Get(2, 0), edge = bitmap.Get(3, 0);
    EXPECT_NEAR(blend.x, 0.5f, 0.01f);
    EXPECT_NEAR(blend.z, 0.5f, 0.01f);
    EXPECT_NEAR(blend.w, 1.0f, 0.01f);
    EXPECT_EQ(blue, glm::vec4(0, 0, 1, 1));
    EXPECT_NEAR(edge.x, 0.5f, 0.01f);
    EXPECT_NEAR(edge.z, 1.0f, 0.01f);

    Bitmap clear(2, 2);  // onto nothing: alpha and colour both carry the coverage
    Rasteriser(clear).Fill(RectPath({0, 0}, {1, 2}), Paint::Solid({1, 1, 0, 0.5f}));
    EXPECT_NEAR(clear.Get(0, 0).x, 0.5f, 0.01f);
    EXPECT_NEAR(clear.Get(0, 0).w, 0.5f, 0.01f);
    EXPECT_EQ(clear.Get(1, 0), glm::vec4(0.0f));
}

TEST(Rasteriser, GradientsInterpolateBetweenStops) {
    Paint linear;
    linear.kind = Paint::Kind::Linear;
    linear.start = {0, 0};
    linear.end = {10, 0};
    linear.stops = {{0.0f, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1.0f, {0, 0, 1, 1}}};
    EXPECT_EQ(linear.At({-5, 3}), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(linear.At({5, 7}), glm::vec4(0, 1, 0, 1));
    const glm::vec4 quarter = linear.At({2.5f, 0});
    EXPECT_NEAR(quarter.x, 0.5f, 1e-5f);
    EXPECT_NEAR(quarter.y, 0.5f, 1e-5f);
    EXPECT_EQ(linear.At({20, 0}), glm::vec4(0, 0, 1, 1));

    Paint radial;
    radial.kind = Paint::Kind::Radial;
    radial.start = {0, 0};
    radial.radius = 4;
    radial.stops = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    EXPECT_NEAR(radial.At({0, 2}).w, 0.5f, 1e-5f);
    EXPECT_NEAR(radial.At({0, 2}).x, 0.5f, 1e-5f);  // premultiplied
    // Through a transform (drawing units to pixels) the gradient scales with the shape.
    EXPECT_NEAR(radial.Transformed(glm::mat3(2.0f, 0, 0, 0, 2.0f, 0, 0, 0, 1)).At({0, 4}).w, 0.5f, 1e-5f);
}

TEST(VectorPath, CurvesFlattenWithinTolerance) {
    Path circle;
    circle.AddEllipse({0, 0}, {100, 100});
    const auto lines = circle.Flatten(0.2f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].closed);
    for (std::size_t i = 0; i < lines[0].points.size(); ++i) {
        const glm::vec2 a = lines[0].points[i], b = lines[0].points[(i + 1) % lines[0].points.size()];
        EXPECT_NEAR(glm::length(a), 100.0f, 0.1f);               // on the circle (the cubic's own error)
        EXPECT_LT(100.0f - glm::length((a + b) * 0.5f), 0.35f);  // chords stay close to it
    }
    Path open;
    open.MoveTo({0, 0});
    open.QuadTo({5, 10}, {10, 0});
    const auto q = open.Flatten(0.2f);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FALSE(q[0].closed);
    EXPECT_EQ(q[0].points.back(), glm::vec2(10, 0));
}

}  // namespace engine
