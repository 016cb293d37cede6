#include "engine/render/Rasteriser.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

// Accumulates, for each pixel of a box, how much of the outline's signed area starts in it;
// a running sum along a row then gives the coverage. The box has two spare columns for
// edges on or past its right side.
class AreaAccumulator {
public:
    AreaAccumulator(std::vector<float>& area, int width, int height)
        : area_(area), width_(width), height_(height), stride_(width + 2) {
        area_.assign(static_cast<std::size_t>(stride_) * height_, 0.0f);
    }

    // An edge in box coordinates; parts left or right of the box count as edges on its side.
    void Edge(glm::vec2 a, glm::vec2 b) {
        const float w = static_cast<float>(width_);
        float cuts[2];
        int count = 0;
        for (float x : {0.0f, w})
            if ((a.x < x) != (b.x < x) && a.x != b.x) cuts[count++] = (x - a.x) / (b.x - a.x);
        if (count == 2 && cuts[0] > cuts[1]) std::swap(cuts[0], cuts[1]);
        glm::vec2 from = a;
        for (int i = 0; i <= count; ++i) {
            const glm::vec2 to = i < count ? a + (b - a) * cuts[i] : b;
            Line({std::clamp(from.x, 0.0f, w), from.y}, {std::clamp(to.x, 0.0f, w), to.y});
            from = to;
        }
    }

    const float* Row(int y) const { return &area_[static_cast<std::size_t>(y) * stride_]; }

private:
    void Line(glm::vec2 a, glm::vec2 b) {
        if (a.y == b.y) return;
        float dir = 1.0f;
        if (a.y > b.y) {
            std::swap(a, b);
            dir = -1.0f;
        }
        const float dxdy = (b.x - a.x) / (b.y - a.y);
        const int first = std::max(0, static_cast<int>(std::floor(a.y)));
        const int last = std::min(height_, static_cast<int>(std::ceil(b.y)));
        const float w = static_cast<float>(width_);
        for (int y = first; y < last; ++y) {
            const float top = std::max(static_cast<float>(y), a.y);
            const float bottom = std::min(static_cast<float>(y + 1), b.y);
            if (bottom <= top) continue;
            const float d = (bottom - top) * dir;
            const float x0 = std::clamp(a.x + (top - a.y) * dxdy, 0.0f, w);
            const float x1 = std::clamp(a.x + (bottom - a.y) * dxdy, 0.0f, w);
            const float left = std::min(x0, x1), right = std::max(x0, x1);
            float* row = &area_[static_cast<std::size_t>(y) * stride_];
            const int il = static_cast<int>(std::floor(left));
            const int ir = static_cast<int>(std::ceil(right));
            if (ir <= il + 1) {
                // Within one column: split by where the edge crosses it on average.
                const float mid = 0.5f * (left + right) - static_cast<float>(il);
                row[il] += d * (1.0f - mid);
                row[il + 1] += d * mid;
                continue;
            }
            // Across several columns the covered area grows linearly, with triangles at
            // both ends.
            const float s = 1.0f / (right - left);
            const float lf = left - static_cast<float>(il);
            const float firstArea = 0.5f * s * (1.0f - lf) * (1.0f - lf);
            const float rf = right - static_cast<float>(ir) + 1.0f;
            const float lastArea = 0.5f * s * rf * rf;
            row[il] += d * firstArea;
            if (ir == il + 2) {
                row[il + 1] += d * (1.0f - firstArea - lastArea);
            } else {
                const float second = s * (1.5f - lf);
                row[il + 1] += d * (second - firstArea);
                for (int x = il + 2; x < ir - 1; ++x) row[x] += d * s;
                const float before = second + static_cast<float>(ir - il - 3) * s;
                row[ir - 1] += d * (1.0f - before - lastArea);
            }
            row[ir] += d * lastArea;
        }
    }

    std::vector<float>& area_;
    int width_;
    int height_;
    int stride_;
};

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelBox BoundsOf(const std::vector<Polyline>& contours, int width, int height) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const Polyline& c : contours)
        for (glm::vec2 p : c.points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    if (lo.x > hi.x) return {};
    auto clampTo = [](float v, int limit) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit))); };
    return {clampTo(std::floor(lo.x), width), clampTo(std::floor(lo.y), height), clampTo(std::ceil(hi.x), width),
            clampTo(std::ceil(hi.y), height)};
}

// Runs visit(x, y, coverage) over every pixel of the box the contours touch.
// Only rows from rowBegin to rowEnd are visited; each row's coverage depends on that row
// alone, so a picture drawn in bands of rows is the same as one drawn whole.
// Points this far outside any image are as good as infinitely far (and their pixel rows
// and columns still fit an int).
constexpr float kFar = 1e7f;

bool Tame(glm::vec2 p) { return std::abs(p.x) <= kFar && std::abs(p.y) <= kFar; }

// Drawings come from data files: a contour with a point that is not a number (an infinity
// through a transform, say) is left out, and points farther out than kFar are brought in.
// Null when every point is tame already, which is the usual case.
std::unique_ptr<std::vector<Polyline>> Tamed(const std::vector<Polyline>& contours) {
    const bool tame = std::all_of(contours.begin(), contours.end(), [](const Polyline& c) {
        return std::all_of(c.points.begin(), c.points.end(), Tame);
    });
    if (tame) return nullptr;
    auto tamed = std::make_unique<std::vector<Polyline>>();
    for (const Polyline& c : contours) {
        const bool numbers = std::all_of(c.points.begin(), c.points.end(),
                                         [](glm::vec2 p) { return !std::isnan(p.x) && !std::isnan(p.y); });
        if (!numbers) continue;
        Polyline copy = c;
        for (glm::vec2& p : copy.points) p = glm::clamp(p, glm::vec2(-kFar), glm::vec2(kFar));
        tamed->push_back(std::move(copy));
    }
    return tamed;
}

template <typename Visit>
void Rasterise(const std::vector<Polyline>& given, int width, int height, int rowBegin, int rowEnd,
               std::vector<float>& scratch, Visit visit) {
    const std::unique_ptr<std::vector<Polyline>> tamed = Tamed(given);
    const std::vector<Polyline>& contours = tamed ? *tamed : given;
    PixelBox box = BoundsOf(contours, width, height);
    box.y0 = std::max(box.y0, rowBegin);
    box.y1 = std::min(box.y1, rowEnd);
    if (box.empty()) return;
    // Contours reaching left of the image still count there (their area lies to the right
    // of them), so the box starts at the image's edge, not at the shape's.
    AreaAccumulator acc(scratch, box.x1 - box.x0, box.y1 - box.y0);
    const glm::vec2 origin(static_cast<float>(box.x0), static_cast<float>(box.y0));
    for (const Polyline& c : contours) {
        const std::size_t n = c.points.size();
        if (n < 2) continue;
        for (std::size_t i = 0; i < n; ++i) acc.Edge(c.points[i] - origin, c.points[(i + 1) % n] - origin);
    }
    for (int y = box.y0; y < box.y1; ++y) {
        const float* row = acc.Row(y - box.y0);
        float sum = 0.0f;
        for (int x = box.x0; x < box.x1; ++x) {
            sum += row[x - box.x0];
            const float coverage = std::min(1.0f, std::abs(sum));
            if (coverage > 1.0f / 512.0f) visit(x, y, coverage);
        }
    }
}

}  // namespace

glm::vec4 Paint::At(glm::vec2 point) const {
    if (kind == Kind::Solid || stops.empty()) return Premultiplied(kind == Kind::Solid ? color : glm::vec4(0.0f));
    float t = 0.0f;
    if (kind == Kind::Linear) {
        const glm::vec2 axis = end - start;
        const float length2 = glm::dot(axis, axis);
        t = length2 > 1e-12f ? glm::dot(point - start, axis) / length2 : 0.0f;
    } else {
        t = radius > 1e-6f ? glm::distance(point, start) / radius : 0.0f;
    }
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    if (t <= stops.front().offset) return Premultiplied(stops.front().color);
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t > stops[i].offset) continue;
        const float span = stops[i].offset - stops[i - 1].offset;
        const float f = span > 1e-6f ? (t - stops[i - 1].offset) / span : 1.0f;
        return glm::mix(Premultiplied(stops[i - 1].color), Premultiplied(stops[i].color), f);
    }
    return Premultiplied(stops.back().color);
}

Paint Paint::Transformed(const glm::mat3& m) const {
    Paint out = *this;
    out.start = glm::vec2(m * glm::vec3(start, 1.0f));
    out.end = glm::vec2(m * glm::vec3(end, 1.0f));
    out.radius = radius * std::sqrt(std::abs(glm::determinant(glm::mat2(m))));
    return out;
}

void Rasteriser::Fill(const std::vector<Polyline>& contours, const Paint& paint, float opacity) {
    if (target_.empty() || opacity <= 0.0f) return;
    const bool solid = paint.kind == Paint::Kind::Solid;
    const glm::vec4 solidColor = paint.At({0.0f, 0.0f});
    Rasterise(contours, target_.width, target_.height, rowBegin_, rowEnd_, area_, [&](int x, int y, float coverage) {
        const glm::vec4 src =
            (solid ? solidColor : paint.At({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f})) *
            (coverage * opacity);
        std::uint8_t* p = target_.At(x, y);
        const float keep = 1.0f - src.w;
        for (int c = 0; c < 4; ++c) {
            const float v = src[c] * 255.0f + static_cast<float>(p[c]) * keep;
            p[c] = static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
        }
    });
}

std::vector<float> Rasteriser::Coverage(const std::vector<Polyline>& contours, int width, int height) {
    std::vector<float> coverage(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0.0f);
    std::vector<float> scratch;
    Rasterise(contours, width, height, 0, height, scratch,
              [&](int x, int y, float c) { coverage[static_cast<std::size_t>(y) * width + x] = c; });
    return coverage;
}

}  // namespace engine
