#pragma once
// Vector outlines: contours of lines and Bezier curves, flattened into polygons for the
// rasteriser, and the outline a stroke of given width covers. Coordinates are y down
// (image rows), in whatever units the caller transforms to pixels.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EnumTable.h"

namespace engine {

// value rounded up and clamped to [low, high], for counts of steps and sides worked out from
// data (not a number gives high): a float outside int's range must never reach a cast.
int CeilCount(float value, int low, int high);

struct Polyline {
    std::vector<glm::vec2> points;
    bool closed = true;
};

#define ENGINE_LINE_CAPS(X) X(Butt, "butt") X(Round, "round") X(Square, "square")
ENGINE_ENUM_SPELLED(LineCap, int, ENGINE_LINE_CAPS)
#undef ENGINE_LINE_CAPS
#define ENGINE_LINE_JOINS(X) X(Miter, "miter") X(Round, "round") X(Bevel, "bevel")
ENGINE_ENUM_SPELLED(LineJoin, int, ENGINE_LINE_JOINS)
#undef ENGINE_LINE_JOINS

struct StrokeStyle {
    float width = 1.0f;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    float miterLimit = 4.0f;  // longer miters are cut off (bevelled)
};

class Path {
public:
    enum class Verb { Move, Line, Quad, Cubic, Close };
    struct Command {
        Verb verb;
        glm::vec2 p[3];
    };

    void MoveTo(glm::vec2 p);
    void LineTo(glm::vec2 p);
    void QuadTo(glm::vec2 control, glm::vec2 p);
    void CubicTo(glm::vec2 control1, glm::vec2 control2, glm::vec2 p);
    void Close();

    void AddRect(glm::vec2 min, glm::vec2 size);
    // radius is clamped to half the shorter side.
    void AddRoundedRect(glm::vec2 min, glm::vec2 size, float radius);
    void AddEllipse(glm::vec2 centre, glm::vec2 radii);
    void AddPolygon(const std::vector<glm::vec2>& points, bool closed = true);
    void Append(const Path& other);

    // Every point through an affine transform (3x3, last row 0 0 1).
    Path Transformed(const glm::mat3& transform) const;
    // Curves become line runs that stay within tolerance of them.
    std::vector<Polyline> Flatten(float tolerance) const;

    bool empty() const { return commands_.empty(); }
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
    glm::vec2 current_{0.0f};
    glm::vec2 start_{0.0f};
    bool open_ = false;
};

// The area a stroke along the lines covers, as closed contours to fill together with the
// nonzero rule (they overlap; every one winds the same way). Round joins and caps are
// drawn within tolerance.
std::vector<Polyline> StrokeOutline(const std::vector<Polyline>& lines, const StrokeStyle& style, float tolerance);

// Twice the signed area of a closed contour (positive: clockwise on a y-down image).
float SignedArea2(const std::vector<glm::vec2>& points);

}  // namespace engine
