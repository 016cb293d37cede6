#pragma once
// Antialiased filling of vector shapes into a premultiplied RGBA8 bitmap. Coverage is the
// exact area of each pixel inside the shape (signed-area accumulation, nonzero rule), so
// edges are smooth at any angle, and contours of one fill that share an edge (a glyph's
// strokes, a stroke's pieces) leave no seam between them.

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"
#include "engine/render/VectorPath.h"

namespace engine {

struct GradientStop {
    float offset = 0.0f;    // 0..1 along the gradient
    glm::vec4 color{1.0f};  // straight alpha
};

// What a shape is filled with: one colour, or a gradient between stops (linear from start
// to end; radial around start out to radius).
struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 start{0.0f};
    glm::vec2 end{0.0f};
    float radius = 0.0f;
    std::vector<GradientStop> stops;

    static Paint Solid(glm::vec4 color) {
        Paint p;
        p.color = color;
        return p;
    }
    // Premultiplied colour at a point.
    glm::vec4 At(glm::vec2 point) const;
    // Gradient geometry through the same transform as the shape.
    Paint Transformed(const glm::mat3& transform) const;
};

class Rasteriser {
public:
    explicit Rasteriser(Bitmap& target) : target_(target), rowEnd_(target.height) {}
    // Draws only rows rowBegin to rowEnd (not included) of the target: several threads may
    // draw one picture in bands at once.
    Rasteriser(Bitmap& target, int rowBegin, int rowEnd) : target_(target), rowBegin_(rowBegin), rowEnd_(rowEnd) {}

    // Fills closed contours (every polyline is closed for filling), drawn over what is
    // there (source over).
    void Fill(const std::vector<Polyline>& contours, const Paint& paint, float opacity = 1.0f);
    void Fill(const Path& path, const Paint& paint, float opacity = 1.0f) {
        Fill(path.Flatten(kTolerance), paint, opacity);
    }
    void Stroke(const Path& path, const StrokeStyle& style, const Paint& paint, float opacity = 1.0f) {
        Fill(StrokeOutline(path.Flatten(kTolerance), style, kTolerance), paint, opacity);
    }

    // Coverage (0..1) of every pixel of a width x height image, row by row.
    static std::vector<float> Coverage(const std::vector<Polyline>& contours, int width, int height);

    // Curves stay within a tenth of a pixel of their polygons.
    static constexpr float kTolerance = 0.1f;

private:
    Bitmap& target_;
    int rowBegin_ = 0, rowEnd_ = 0;
    std::vector<float> area_;
};

}  // namespace engine
