/*
 * Records shapes as move, line, curve and close commands, turns them into polylines, and widens
 * polylines into stroke outlines. Drawing calls keep a current point, the contour's start and
 * whether a contour is open, so a line or curve after a close begins a contour by itself.
 * Flattening replays the commands with its own pen position. A stroke is not one outline but many
 * overlapping pieces, a quad for each segment plus joins and caps, all wound the same way so that
 * a nonzero fill merges them.
 */
#include "engine/render/VectorPath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

// Clamps while still a float, because converting a float outside int's range is undefined.
// Infinity ends at high, as does NaN, which clamping would let through.
int CeilCount(float value, int low, int high) {
    if (std::isnan(value)) return high;
    return static_cast<int>(std::clamp(std::ceil(value), static_cast<float>(low), static_cast<float>(high)));
}

namespace {

constexpr float kKappa = 0.5522847498f;  // control distance of a quarter circle as a cubic

// Splitting a curve into n equal steps of t divides its distance from the chords by n squared,
// hence the root. Callers pass the distance for one step: a quadratic (0,0), (50,100), (100,0) has
// a second difference of 200, a quarter of it is 50, and at tolerance 0.1 the root of 500 gives 23
// steps. Beyond 128 steps the cap wins over the tolerance.
int CurveSteps(float secondDifference, float tolerance) {
    return CeilCount(std::sqrt(secondDifference / std::max(tolerance, 1e-4f)), 1, 128);
}

// Neighbouring points stay apart, so that a segment between them has a direction to normalize.
void PushDistinct(std::vector<glm::vec2>& points, glm::vec2 p) {
    if (points.empty() || glm::distance(points.back(), p) > 1e-5f) points.push_back(p);
}

glm::vec2 Perp(glm::vec2 d) { return {-d.y, d.x}; }

// Gives every piece a positive signed area. Under the nonzero rule, overlapping pieces of opposite
// winding would cancel and leave holes in the stroke. Fewer than three points enclose nothing and
// are dropped.
void AddPositive(std::vector<Polyline>& out, std::vector<glm::vec2> points) {
    if (points.size() < 3) return;
    if (SignedArea2(points) < 0.0f) std::reverse(points.begin(), points.end());
    out.push_back({std::move(points), true});
}

std::vector<glm::vec2> Circle(glm::vec2 centre, float radius, float tolerance) {
    // Enough sides that the polygon strays less than tolerance from the circle.
    const float ratio = std::clamp(1.0f - tolerance / std::max(radius, 1e-4f), -1.0f, 1.0f);
    // A chord spanning angle s lies radius * (1 - cos(s / 2)) inside the circle; solving for
    // tolerance gives this step. Radius 50 at 0.1 has ratio 0.998, a step of about 0.127 and so 50
    // sides. The floor of 0.05 stops the count at 126.
    const float step = std::max(2.0f * std::acos(ratio), 0.05f);
    const int sides = CeilCount(2.0f * glm::pi<float>() / step, 24, 256);
    std::vector<glm::vec2> points;
    points.reserve(sides);
    for (int i = 0; i < sides; ++i) {
        const float a = 2.0f * glm::pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        points.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return points;
}

// Fills the gap that two segment quads leave on the outer side of a corner; on the inner side they
// already overlap. d0 arrives at v and d1 leaves it, both of unit length.
void Join(std::vector<Polyline>& out, glm::vec2 v, glm::vec2 d0, glm::vec2 d1, const StrokeStyle& style,
          float tolerance) {
    const float hw = style.width * 0.5f;
    const float turn = d0.x * d1.y - d0.y * d1.x;
    const float along = glm::dot(d0, d1);
    // A line doubling back on itself has no turn either; the sign of along tells it apart, so it
    // still gets its round join.
    if (std::abs(turn) < 1e-6f && along > 0.0f) return;  // straight on: the two quads meet
    // Nearly straight joins are drawn as miters whatever the style: indistinguishable, and
    // flattened curves have many of them.
    const bool gentle = along > 0.97f;
    if (style.join == LineJoin::Round && !gentle) {
        AddPositive(out, Circle(v, hw, tolerance));
        return;
    }
    const float side = turn > 0.0f ? -1.0f : 1.0f;  // the outer side of the turn
    const glm::vec2 n0 = Perp(d0) * side, n1 = Perp(d1) * side;
    const glm::vec2 o0 = v + n0 * hw, o1 = v + n1 * hw;
    const glm::vec2 mid = n0 + n1;
    const float midLength = glm::length(mid);
    // Cosine of half the turn; the miter's tip lies hw / cosHalf from v. For d0 (1,0) and d1 (0,1)
    // the outer normals are (0,-1) and (1,0), cosHalf is 0.707 and the tip is v + (hw, -hw). The
    // ratio of 1.414 must be within the miter limit, or the corner is bevelled.
    const float cosHalf = midLength > 1e-6f ? glm::dot(mid / midLength, n0) : 0.0f;
    const bool miter = (style.join == LineJoin::Miter || gentle) && cosHalf > 1e-4f &&
                       1.0f / cosHalf <= std::max(style.miterLimit, 1.0f);
    if (miter)
        AddPositive(out, {v, o0, v + (mid / midLength) * (hw / cosHalf), o1});
    else
        AddPositive(out, {v, o0, o1});
}

}  // namespace

void Path::MoveTo(glm::vec2 p) {
    // Unused slots repeat a real point, so Transformed can map all three without looking at the
    // verb.
    commands_.push_back({Verb::Move, {p, p, p}});
    current_ = start_ = p;
    open_ = true;
}

void Path::LineTo(glm::vec2 p) {
    if (!open_) MoveTo(current_);
    commands_.push_back({Verb::Line, {p, p, p}});
    current_ = p;
}

void Path::QuadTo(glm::vec2 control, glm::vec2 p) {
    if (!open_) MoveTo(current_);
    commands_.push_back({Verb::Quad, {control, p, p}});
    current_ = p;
}

void Path::CubicTo(glm::vec2 control1, glm::vec2 control2, glm::vec2 p) {
    if (!open_) MoveTo(current_);
    commands_.push_back({Verb::Cubic, {control1, control2, p}});
    current_ = p;
}

void Path::Close() {
    if (!open_) return;
    // The start is stored with the command because Flatten takes its pen position from it. A
    // second Close finds nothing open and adds nothing.
    commands_.push_back({Verb::Close, {start_, start_, start_}});
    current_ = start_;
    open_ = false;
}

void Path::AddRect(glm::vec2 min, glm::vec2 size) {
    MoveTo(min);
    LineTo({min.x + size.x, min.y});
    LineTo(min + size);
    LineTo({min.x, min.y + size.y});
    Close();
}

void Path::AddRoundedRect(glm::vec2 min, glm::vec2 size, float radius) {
    // Opposite corners may meet but not overlap: a 40 x 20 rectangle with radius 15 gets 10.
    const float r = std::clamp(radius, 0.0f, std::min(std::abs(size.x), std::abs(size.y)) * 0.5f);
    if (r <= 1e-5f) {
        AddRect(min, size);
        return;
    }
    const glm::vec2 max = min + size;
    // Distance of the control points from the corner, not from the arc's ends: about 4.48 for a
    // radius of 10.
    const float k = r * (1.0f - kKappa);
    MoveTo({min.x + r, min.y});
    LineTo({max.x - r, min.y});
    CubicTo({max.x - k, min.y}, {max.x, min.y + k}, {max.x, min.y + r});
    LineTo({max.x, max.y - r});
    CubicTo({max.x, max.y - k}, {max.x - k, max.y}, {max.x - r, max.y});
    LineTo({min.x + r, max.y});
    CubicTo({min.x + k, max.y}, {min.x, max.y - k}, {min.x, max.y - r});
    LineTo({min.x, min.y + r});
    CubicTo({min.x, min.y + k}, {min.x + k, min.y}, {min.x + r, min.y});
    Close();
}

void Path::AddEllipse(glm::vec2 c, glm::vec2 r) {
    // Scaled for each axis, so the four quarter curves also fit unequal radii.
    const glm::vec2 k = r * kKappa;
    MoveTo({c.x + r.x, c.y});
    CubicTo({c.x + r.x, c.y + k.y}, {c.x + k.x, c.y + r.y}, {c.x, c.y + r.y});
    CubicTo({c.x - k.x, c.y + r.y}, {c.x - r.x, c.y + k.y}, {c.x - r.x, c.y});
    CubicTo({c.x - r.x, c.y - k.y}, {c.x - k.x, c.y - r.y}, {c.x, c.y - r.y});
    CubicTo({c.x + k.x, c.y - r.y}, {c.x + r.x, c.y - k.y}, {c.x + r.x, c.y});
    Close();
}

void Path::AddPolygon(const std::vector<glm::vec2>& points, bool closed) {
    if (points.empty()) return;
    MoveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
    if (closed) Close();
}

// Replays the commands through the drawing calls instead of copying them, so the current point,
// start and open state end up as if drawn here.
void Path::Append(const Path& other) {
    for (const Command& c : other.commands_) {
        switch (c.verb) {
            case Verb::Move:
                MoveTo(c.p[0]);
                break;
            case Verb::Line:
                LineTo(c.p[0]);
                break;
            case Verb::Quad:
                QuadTo(c.p[0], c.p[1]);
                break;
            case Verb::Cubic:
                CubicTo(c.p[0], c.p[1], c.p[2]);
                break;
            case Verb::Close:
                Close();
                break;
        }
    }
}

// Mapping the control points maps the whole curve exactly, as long as the matrix is affine: the
// third component is dropped without a divide. The pen state is mapped too, so drawing can go on
// in the new space.
Path Path::Transformed(const glm::mat3& m) const {
    Path out = *this;
    for (Command& c : out.commands_)
        for (glm::vec2& p : c.p) p = glm::vec2(m * glm::vec3(p, 1.0f));
    out.current_ = glm::vec2(m * glm::vec3(current_, 1.0f));
    out.start_ = glm::vec2(m * glm::vec3(start_, 1.0f));
    return out;
}

std::vector<Polyline> Path::Flatten(float tolerance) const {
    std::vector<Polyline> out;
    glm::vec2 at{0.0f};
    // After a close, drawing goes on in a new polyline from the pen position; a closed one is
    // never added to.
    auto current = [&]() -> Polyline& {
        if (out.empty() || out.back().closed) out.push_back({{at}, false});
        return out.back();
    };
    for (const Command& c : commands_) {
        switch (c.verb) {
            case Verb::Move:
                // A move followed by another move drew nothing, so its lone point is dropped.
                if (!out.empty() && !out.back().closed && out.back().points.size() < 2) out.pop_back();
                out.push_back({{c.p[0]}, false});
                at = c.p[0];
                break;
            case Verb::Line:
                PushDistinct(current().points, c.p[0]);
                at = c.p[0];
                break;
            case Verb::Quad: {
                Polyline& line = current();
                const glm::vec2 p0 = at, p1 = c.p[0], p2 = c.p[1];
                const int steps = CurveSteps(glm::length(p0 - 2.0f * p1 + p2) * 0.25f, tolerance);
                // Starts at 1 because p0 is already the polyline's last point.
                for (int i = 1; i <= steps; ++i) {
                    const float t = static_cast<float>(i) / static_cast<float>(steps), u = 1.0f - t;
                    PushDistinct(line.points, u * u * p0 + 2.0f * u * t * p1 + t * t * p2);
                }
                at = p2;
                break;
            }
            case Verb::Cubic: {
                Polyline& line = current();
                const glm::vec2 p0 = at, p1 = c.p[0], p2 = c.p[1], p3 = c.p[2];
                // A cubic bends most at one of its ends, so the larger of the two second
                // differences bounds it; 0.75 plays the part that a quarter plays for quadratics.
                const float dd = std::max(glm::length(p0 - 2.0f * p1 + p2), glm::length(p1 - 2.0f * p2 + p3));
                const int steps = CurveSteps(dd * 0.75f, tolerance);
                for (int i = 1; i <= steps; ++i) {
                    const float t = static_cast<float>(i) / static_cast<float>(steps), u = 1.0f - t;
                    PushDistinct(line.points,
                                 u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3);
                }
                at = p3;
                break;
            }
            case Verb::Close:
                if (!out.empty() && !out.back().closed) {
                    Polyline& line = out.back();
                    // Closing implies the edge back to the start, so a last point drawn onto the
                    // start would add an edge of no length.
                    if (line.points.size() > 1 && glm::distance(line.points.front(), line.points.back()) <= 1e-5f)
                        line.points.pop_back();
                    line.closed = true;
                }
                at = c.p[0];
                break;
        }
    }
    std::erase_if(out, [](const Polyline& line) { return line.points.size() < 2; });
    return out;
}

// Twice the enclosed area by the shoelace sum, the last point joining back to the first. The
// square (0,0), (1,0), (1,1), (0,1) gives 2, and the reverse order -2.
float SignedArea2(const std::vector<glm::vec2>& points) {
    float area = 0.0f;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        const glm::vec2 a = points[i], b = points[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

std::vector<Polyline> StrokeOutline(const std::vector<Polyline>& lines, const StrokeStyle& style, float tolerance) {
    std::vector<Polyline> out;
    const float hw = style.width * 0.5f;
    if (hw <= 0.0f) return out;
    for (const Polyline& line : lines) {
        std::vector<glm::vec2> pts;
        for (glm::vec2 p : line.points) PushDistinct(pts, p);
        // Two points enclose nothing, so a closed pair is stroked as an open line, with caps.
        const bool closed = line.closed && pts.size() > 2;
        if (closed && glm::distance(pts.front(), pts.back()) <= 1e-5f) pts.pop_back();
        if (pts.size() == 1) {
            // A dot: round and square caps still show it.
            if (style.cap == LineCap::Round) AddPositive(out, Circle(pts[0], hw, tolerance));
            if (style.cap == LineCap::Square)
                AddPositive(out, {pts[0] + glm::vec2(-hw, -hw), pts[0] + glm::vec2(hw, -hw), pts[0] + glm::vec2(hw, hw),
                                  pts[0] + glm::vec2(-hw, hw)});
            continue;
        }
        if (pts.size() < 2) continue;
        const std::size_t n = pts.size();
        const std::size_t segments = closed ? n : n - 1;
        // Direction of the segment leaving point i, wrapping to the first point on closed lines.
        // Relies on the duplicates having been removed above: normalizing a zero vector gives no
        // direction.
        auto dir = [&](std::size_t i) { return glm::normalize(pts[(i + 1) % n] - pts[i]); };
        for (std::size_t i = 0; i < segments; ++i) {
            glm::vec2 a = pts[i], b = pts[(i + 1) % n];
            const glm::vec2 d = dir(i), nrm = Perp(d) * hw;
            // Square caps lengthen the end segments by half the width; a line of one segment grows
            // at both ends.
            if (!closed && style.cap == LineCap::Square) {
                if (i == 0) a -= d * hw;
                if (i + 1 == segments) b += d * hw;
            }
            AddPositive(out, {a + nrm, b + nrm, b - nrm, a - nrm});
        }
        // Closed lines join at every point, open ones only at inner points. Adding n - 1 instead
        // of subtracting 1 keeps the unsigned index from wrapping below 0: with n = 3, point 0
        // joins segment 2 to segment 0.
        for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
            Join(out, pts[i], dir((i + n - 1) % n), dir(i), style, tolerance);
        // Whole circles will do for round caps, since the half under the line merges with its
        // quad.
        if (!closed && style.cap == LineCap::Round) {
            AddPositive(out, Circle(pts.front(), hw, tolerance));
            AddPositive(out, Circle(pts.back(), hw, tolerance));
        }
    }
    return out;
}

}  // namespace engine
