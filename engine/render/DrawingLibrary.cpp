#include "engine/render/DrawingLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <thread>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/DrawingCache.h"
#include "engine/render/Font.h"
#include "engine/render/Rasteriser.h"
#include "engine/render/TextLayout.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr int kMaxPixels = 4096;
// Enough to rasterise a first frame's drawings quickly without crowding out the GL's own
// threads.
[[maybe_unused]] constexpr std::size_t kMaxRenderThreads = 8;
// Pictures larger than this are drawn in bands on several threads.
constexpr std::size_t kBandPixels = 128 * 1024;

struct Op {
    enum class Kind { Shape, Text, Group };
    Kind kind = Kind::Shape;
    Path fillPath;
    Path strokePath;
    std::optional<Paint> fill;
    std::optional<Paint> stroke;
    StrokeStyle style;
    float opacity = 1.0f;
    // Text
    std::string text;
    glm::vec2 boxMin{0.0f};
    glm::vec2 boxSize{0.0f};
    TextStyle textStyle;
    // Group
    glm::mat3 transform{1.0f};
    glm::ivec2 repeat{1};
    glm::vec2 step{0.0f};
    std::vector<Op> children;
};

glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

glm::mat3 Rotate(float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    glm::mat3 m(1.0f);
    m[0] = {c, s, 0.0f};
    m[1] = {-s, c, 0.0f};
    return m;
}

glm::mat3 Scale(glm::vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

float LinearScale(const glm::mat3& m) { return std::sqrt(std::abs(glm::determinant(glm::mat2(m)))); }

// Reads one drawing's data, collecting errors with the operation they belong to.
class DrawingParser {
public:
    DrawingParser(const std::string& source, const std::string& drawing, std::vector<std::string>& errors)
        : source_(source), drawing_(drawing), errors_(errors) {}

    void Error(const std::string& where, const std::string& message) {
        errors_.push_back(where.empty() ? fmt::format("{}: drawing \"{}\": {}", source_, drawing_, message)
                                        : fmt::format("{}: drawing \"{}\": {}: {}", source_, drawing_, where, message));
    }

    bool Numbers(const json& v, float* out, std::size_t count, const std::string& where) {
        if (!v.is_array() || v.size() != count) {
            Error(where, fmt::format("expected a list of {} numbers", count));
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!v[i].is_number() || !std::isfinite(v[i].get<float>())) {
                Error(where, fmt::format("expected a list of {} numbers", count));
                return false;
            }
            out[i] = v[i].get<float>();
        }
        return true;
    }

    bool Number(const json& v, float& out, const std::string& where) {
        if (!v.is_number() || !std::isfinite(v.get<float>())) {
            Error(where, "expected a number");
            return false;
        }
        out = v.get<float>();
        return true;
    }

    // [[x, y], ...] or [x, y, x, y, ...].
    bool Points(const json& v, std::vector<glm::vec2>& out, std::size_t minimum, const std::string& where) {
        out.clear();
        bool ok = v.is_array();
        if (ok && !v.empty() && v[0].is_array()) {
            for (const json& p : v) {
                glm::vec2 q;
                if (!Numbers(p, &q.x, 2, where)) return false;
                out.push_back(q);
            }
        } else if (ok) {
            ok = v.size() % 2 == 0 && std::all_of(v.begin(), v.end(), [](const json& n) { return n.is_number(); });
            for (std::size_t i = 0; ok && i + 1 < v.size(); i += 2)
                out.emplace_back(v[i].get<float>(), v[i + 1].get<float>());
        }
        if (!ok || out.size() < minimum) {
            Error(where, fmt::format("expected a list of at least {} points [x, y]", minimum));
            return false;
        }
        return true;
    }

    bool Color(const json& v, glm::vec4& out, const std::string& where) {
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            glm::vec4 c(1.0f);
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) break;
                c[static_cast<glm::length_t>(i)] = std::clamp(v[i].get<float>(), 0.0f, 1.0f);
                if (i + 1 == v.size()) {
                    out = c;
                    return true;
                }
            }
        } else if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            std::string hex = s.size() > 1 && s[0] == '#' ? s.substr(1) : std::string();
            const bool isHex = !hex.empty() && std::all_of(hex.begin(), hex.end(), [](char ch) {
                return std::isxdigit(static_cast<unsigned char>(ch));
            });
            if (isHex && (hex.size() == 3 || hex.size() == 4)) {
                std::string wide;
                for (char ch : hex) wide += {ch, ch};
                hex = wide;
            }
            if (isHex && (hex.size() == 6 || hex.size() == 8)) {
                glm::vec4 c(1.0f);
                for (std::size_t i = 0; i < hex.size() / 2; ++i)
                    c[static_cast<glm::length_t>(i)] =
                        static_cast<float>(std::stoi(hex.substr(i * 2, 2), nullptr, 16)) / 255.0f;
                out = c;
                return true;
            }
        }
        Error(where, "expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1)");
        return false;
    }

    std::optional<Paint> ReadPaint(const json& v, const std::string& where) {
        if (!v.is_object()) {
            glm::vec4 c;
            if (!Color(v, c, where)) return std::nullopt;
            return Paint::Solid(c);
        }
        Paint paint;
        for (const auto& [key, value] : v.items()) {
            if (key == "linear") {
                glm::vec4 line;
                if (!Numbers(value, &line.x, 4, where + ".linear")) return std::nullopt;
                paint.kind = Paint::Kind::Linear;
                paint.start = {line.x, line.y};
                paint.end = {line.z, line.w};
            } else if (key == "radial") {
                glm::vec3 circle;
                if (!Numbers(value, &circle.x, 3, where + ".radial")) return std::nullopt;
                paint.kind = Paint::Kind::Radial;
                paint.start = {circle.x, circle.y};
                paint.radius = circle.z;
            } else if (key == "stops") {
                if (!value.is_array() || value.empty()) {
                    Error(where + ".stops", "expected a list of [offset, colour]");
                    return std::nullopt;
                }
                for (const json& stop : value) {
                    GradientStop s;
                    if (!stop.is_array() || stop.size() != 2 || !stop[0].is_number()) {
                        Error(where + ".stops", "expected a list of [offset, colour]");
                        return std::nullopt;
                    }
                    s.offset = std::clamp(stop[0].get<float>(), 0.0f, 1.0f);
                    if (!Color(stop[1], s.color, where + ".stops")) return std::nullopt;
                    paint.stops.push_back(s);
                }
            } else {
                Error(where, fmt::format("unknown key \"{}\" in a gradient (linear, radial, stops)", key));
                return std::nullopt;
            }
        }
        if (paint.kind == Paint::Kind::Solid || paint.stops.empty()) {
            Error(where, "a gradient needs \"linear\" or \"radial\", and \"stops\"");
            return std::nullopt;
        }
        std::stable_sort(paint.stops.begin(), paint.stops.end(),
                         [](const GradientStop& a, const GradientStop& b) { return a.offset < b.offset; });
        return paint;
    }

    std::vector<Op> Ops(const json& list, const std::string& where) {
        std::vector<Op> ops;
        if (!list.is_array()) {
            Error(where, "expected a list of drawing operations");
            return ops;
        }
        for (std::size_t i = 0; i < list.size(); ++i)
            if (std::optional<Op> op = ReadOp(list[i], fmt::format("{}[{}]", where, i))) ops.push_back(std::move(*op));
        return ops;
    }

private:
    std::optional<Op> ReadOp(const json& v, const std::string& where) {
        static const std::vector<std::string> kShapes = {"rect",     "circle", "ellipse", "polygon", "line",
                                                         "polyline", "arc",    "wave",    "text",    "group"};
        static const std::vector<std::string> kKeys = {
            "rect",    "circle", "ellipse",     "polygon",   "line",       "polyline", "arc",    "wave",
            "text",    "group",  "fill",        "stroke",    "width",      "cap",      "join",   "miterLimit",
            "opacity", "radius", "closed",      "amplitude", "wavelength", "phase",    "at",     "size",
            "align",   "wrap",   "lineSpacing", "translate", "rotate",     "scale",    "repeat", "step"};
        if (!v.is_object()) {
            Error(where, "expected an operation object ({\"rect\": ...}, {\"circle\": ...}, ...)");
            return std::nullopt;
        }
        bool ok = true;
        for (const auto& [key, value] : v.items())
            if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
                Error(where, fmt::format("unknown key \"{}\"", key));
                ok = false;
            }
        if (!ok) return std::nullopt;
        // One shape per operation; a text may also give the "rect" it sits in.
        std::vector<std::string> shapes;
        for (const std::string& s : kShapes)
            if (v.contains(s) && !(s == "rect" && v.contains("text"))) shapes.push_back(s);
        if (shapes.size() != 1) {
            Error(where, shapes.empty() ? "names no shape (rect, circle, ellipse, polygon, line, polyline, arc, wave, "
                                          "text or group)"
                                        : fmt::format("names more than one shape ({} and {})", shapes[0], shapes[1]));
            return std::nullopt;
        }
        const std::string& shape = shapes.front();

        Op op;
        if (v.contains("opacity") && !Number(v["opacity"], op.opacity, where + ".opacity")) return std::nullopt;
        op.opacity = std::clamp(op.opacity, 0.0f, 1.0f);
        if (shape == "group") return ReadGroup(v, where, std::move(op));
        if (shape == "text") return ReadText(v, where, std::move(op));

        if (v.contains("fill") && !(op.fill = ReadPaint(v["fill"], where + ".fill"))) return std::nullopt;
        if (v.contains("stroke") && !(op.stroke = ReadPaint(v["stroke"], where + ".stroke"))) return std::nullopt;
        if (!ReadStrokeStyle(v, where, op.style)) return std::nullopt;
        if (!op.fill && !op.stroke) {
            Error(where, "draws nothing: give it a \"fill\" or a \"stroke\"");
            return std::nullopt;
        }
        const json& geometry = v[shape];
        const std::string at = where + "." + shape;
        if (shape == "rect") {
            glm::vec4 r;
            float radius = 0.0f;
            if (!Numbers(geometry, &r.x, 4, at)) return std::nullopt;
            if (v.contains("radius") && !Number(v["radius"], radius, where + ".radius")) return std::nullopt;
            op.fillPath.AddRoundedRect({r.x, r.y}, {r.z, r.w}, radius);
        } else if (shape == "circle") {
            glm::vec3 c;
            if (!Numbers(geometry, &c.x, 3, at)) return std::nullopt;
            op.fillPath.AddEllipse({c.x, c.y}, glm::vec2(c.z));
        } else if (shape == "ellipse") {
            glm::vec4 e;
            if (!Numbers(geometry, &e.x, 4, at)) return std::nullopt;
            op.fillPath.AddEllipse({e.x, e.y}, {e.z, e.w});
        } else if (shape == "polygon") {
            std::vector<glm::vec2> points;
            if (!Points(geometry, points, 3, at)) return std::nullopt;
            op.fillPath.AddPolygon(points, true);
        } else if (shape == "line" || shape == "polyline" || shape == "wave") {
            std::vector<glm::vec2> points;
            bool closed = false;
            if (shape == "polyline") {
                if (!Points(geometry, points, 2, at)) return std::nullopt;
                if (v.contains("closed")) closed = v["closed"].is_boolean() && v["closed"].get<bool>();
            } else {
                glm::vec4 l;
                if (!Numbers(geometry, &l.x, 4, at)) return std::nullopt;
                points = {{l.x, l.y}, {l.z, l.w}};
                if (shape == "wave" && !Wave(v, where, points)) return std::nullopt;
            }
            op.fillPath.AddPolygon(points, closed);
            if (op.fill && !closed) {
                Error(where, "a line has no inside to fill: use \"stroke\"");
                return std::nullopt;
            }
        } else if (shape == "arc") {
            float a[5];
            if (!Numbers(geometry, a, 5, at)) return std::nullopt;
            std::vector<glm::vec2> points;
            const float sweep = a[4] - a[3];
            const int steps = CeilCount(std::abs(sweep) / 2.0f, 2, 720);
            for (int i = 0; i <= steps; ++i) {
                const float deg = a[3] + sweep * static_cast<float>(i) / static_cast<float>(steps);
                points.push_back(glm::vec2(a[0], a[1]) +
                                 a[2] * glm::vec2(std::cos(glm::radians(deg)), std::sin(glm::radians(deg))));
            }
            op.strokePath.AddPolygon(points, false);
            points.insert(points.begin(), glm::vec2(a[0], a[1]));
            op.fillPath.AddPolygon(points, true);
            return op;
        }
        op.strokePath = op.fillPath;
        return op;
    }

    bool Wave(const json& v, const std::string& where, std::vector<glm::vec2>& points) {
        float amplitude = 2.0f, wavelength = 40.0f, phase = 0.0f;
        if (v.contains("amplitude") && !Number(v["amplitude"], amplitude, where + ".amplitude")) return false;
        if (v.contains("wavelength") && !Number(v["wavelength"], wavelength, where + ".wavelength")) return false;
        if (v.contains("phase") && !Number(v["phase"], phase, where + ".phase")) return false;
        const glm::vec2 a = points[0], b = points[1];
        const float length = glm::distance(a, b);
        if (length <= 0.0f || wavelength <= 0.0f) {
            Error(where, "a wave needs a length and a positive wavelength");
            return false;
        }
        const glm::vec2 dir = (b - a) / length, normal(-dir.y, dir.x);
        const int steps = CeilCount(length / wavelength * 24.0f, 8, 4096);
        points.clear();
        for (int i = 0; i <= steps; ++i) {
            const float t = length * static_cast<float>(i) / static_cast<float>(steps);
            const float wave = std::sin(2.0f * glm::pi<float>() * t / wavelength + glm::radians(phase));
            points.push_back(a + dir * t + normal * (amplitude * wave));
        }
        return true;
    }

    bool ReadStrokeStyle(const json& v, const std::string& where, StrokeStyle& style) {
        if (v.contains("width") && !Number(v["width"], style.width, where + ".width")) return false;
        if (v.contains("miterLimit") && !Number(v["miterLimit"], style.miterLimit, where + ".miterLimit")) return false;
        if (v.contains("cap")) {
            const std::string cap = v["cap"].is_string() ? v["cap"].get<std::string>() : "";
            if (cap == "butt")
                style.cap = LineCap::Butt;
            else if (cap == "round")
                style.cap = LineCap::Round;
            else if (cap == "square")
                style.cap = LineCap::Square;
            else {
                Error(where + ".cap", "expected butt, round or square");
                return false;
            }
        }
        if (v.contains("join")) {
            const std::string join = v["join"].is_string() ? v["join"].get<std::string>() : "";
            if (join == "miter")
                style.join = LineJoin::Miter;
            else if (join == "round")
                style.join = LineJoin::Round;
            else if (join == "bevel")
                style.join = LineJoin::Bevel;
            else {
                Error(where + ".join", "expected miter, round or bevel");
                return false;
            }
        }
        return true;
    }

    std::optional<Op> ReadText(const json& v, const std::string& where, Op op) {
        op.kind = Op::Kind::Text;
        if (!v["text"].is_string()) {
            Error(where + ".text", "expected a string");
            return std::nullopt;
        }
        op.text = v["text"].get<std::string>();
        op.textStyle.size = 32.0f;
        op.textStyle.anchor = TextAnchor::MiddleCenter;
        if (v.contains("rect")) {
            glm::vec4 r;
            if (!Numbers(v["rect"], &r.x, 4, where + ".rect")) return std::nullopt;
            op.boxMin = {r.x, r.y};
            op.boxSize = {r.z, r.w};
        } else if (v.contains("at")) {
            if (!Numbers(v["at"], &op.boxMin.x, 2, where + ".at")) return std::nullopt;
            op.textStyle.wrap = false;
        } else {
            Error(where, "a text needs a \"rect\" to sit in or a point \"at\"");
            return std::nullopt;
        }
        if (v.contains("size") && !Number(v["size"], op.textStyle.size, where + ".size")) return std::nullopt;
        if (v.contains("lineSpacing") && !Number(v["lineSpacing"], op.textStyle.lineSpacing, where + ".lineSpacing"))
            return std::nullopt;
        if (v.contains("wrap")) op.textStyle.wrap = v["wrap"].is_boolean() && v["wrap"].get<bool>();
        if (v.contains("align")) {
            const std::string name = v["align"].is_string() ? v["align"].get<std::string>() : "";
            const std::optional<TextAnchor> anchor = EnumFromName<TextAnchor>(name);
            if (!anchor) {
                Error(where + ".align", "expected a TextAnchor name (UpperLeft ... LowerRight)");
                return std::nullopt;
            }
            op.textStyle.anchor = *anchor;
        }
        op.fill = Paint::Solid({0.0f, 0.0f, 0.0f, 1.0f});
        if (v.contains("fill") && !(op.fill = ReadPaint(v["fill"], where + ".fill"))) return std::nullopt;
        if (v.contains("stroke") && !(op.stroke = ReadPaint(v["stroke"], where + ".stroke"))) return std::nullopt;
        if (!ReadStrokeStyle(v, where, op.style)) return std::nullopt;
        return op;
    }

    std::optional<Op> ReadGroup(const json& v, const std::string& where, Op op) {
        op.kind = Op::Kind::Group;
        glm::vec2 translate(0.0f), scale(1.0f);
        float rotate = 0.0f;
        if (v.contains("translate") && !Numbers(v["translate"], &translate.x, 2, where + ".translate"))
            return std::nullopt;
        if (v.contains("rotate") && !Number(v["rotate"], rotate, where + ".rotate")) return std::nullopt;
        if (v.contains("scale")) {
            if (v["scale"].is_number())
                scale = glm::vec2(v["scale"].get<float>());
            else if (!Numbers(v["scale"], &scale.x, 2, where + ".scale"))
                return std::nullopt;
        }
        if (v.contains("repeat")) {
            glm::vec2 repeat;
            if (!Numbers(v["repeat"], &repeat.x, 2, where + ".repeat")) return std::nullopt;
            op.repeat = glm::ivec2(glm::clamp(glm::round(repeat), glm::vec2(0.0f), glm::vec2(1000.0f)));
            if (op.repeat.x * op.repeat.y > kMaxCopies) {
                Error(where + ".repeat", fmt::format("too many copies (at most {})", kMaxCopies));
                return std::nullopt;
            }
        }
        if (v.contains("step") && !Numbers(v["step"], &op.step.x, 2, where + ".step")) return std::nullopt;
        op.transform = Translate(translate) * Rotate(rotate) * Scale(scale);
        // The text's nesting is bounded when it is parsed; this keeps the walk bounded on its own.
        if (groupDepth_ >= kMaxJsonDepth) {
            Error(where, fmt::format("groups nest deeper than {} levels", kMaxJsonDepth));
            return std::nullopt;
        }
        // Copies of copies multiply: the cap holds for all the groups around an operation
        // together, or a few nested repeats would draw for hours.
        const long long copies = copies_ * std::max(1, op.repeat.x * op.repeat.y);
        if (copies > kMaxCopies) {
            Error(where + ".repeat", fmt::format("too many copies with the groups around it (at most {})", kMaxCopies));
            return std::nullopt;
        }
        const long long outerCopies = copies_;
        copies_ = copies;
        ++groupDepth_;
        op.children = Ops(v["group"], where + ".group");
        --groupDepth_;
        copies_ = outerCopies;
        return op;
    }

    const std::string& source_;
    const std::string& drawing_;
    std::vector<std::string>& errors_;
    static constexpr long long kMaxCopies = 20000;
    int groupDepth_ = 0;
    long long copies_ = 1;  // of the group being read, counting the groups around it
};

// depth counts the groups around op; the parser never makes more than kMaxJsonDepth.
void DrawOp(const Op& op, const glm::mat3& m, float opacity, Rasteriser& r, const Font* font, int depth = 0) {
    const float alpha = opacity * op.opacity;
    switch (op.kind) {
        case Op::Kind::Group:
            if (depth >= kMaxJsonDepth) return;
            for (int j = 0; j < op.repeat.y; ++j)
                for (int i = 0; i < op.repeat.x; ++i) {
                    const glm::mat3 copy = m * op.transform * Translate(op.step * glm::vec2(i, j));
                    for (const Op& child : op.children) DrawOp(child, copy, alpha, r, font, depth + 1);
                }
            return;
        case Op::Kind::Text: {
            if (!font) return;
            const TextLayout layout = LayoutText(*font, op.text, op.boxSize, op.textStyle);
            Path glyphs;
            for (const PlacedGlyph& g : layout.glyphs)
                glyphs.Append(font->GlyphOutline(g.glyph, op.textStyle.size, op.boxMin + g.pen));
            const Path path = glyphs.Transformed(m);
            if (op.fill) r.Fill(path, op.fill->Transformed(m), alpha);
            if (op.stroke) {
                StrokeStyle style = op.style;
                style.width *= LinearScale(m);
                r.Stroke(path, style, op.stroke->Transformed(m), alpha);
            }
            return;
        }
        case Op::Kind::Shape:
            if (op.fill) r.Fill(op.fillPath.Transformed(m), op.fill->Transformed(m), alpha);
            if (op.stroke) {
                StrokeStyle style = op.style;
                style.width *= LinearScale(m);
                r.Stroke(op.strokePath.Transformed(m), style, op.stroke->Transformed(m), alpha);
            }
            return;
    }
}

}  // namespace

struct DrawingLibrary::Drawing {
    DrawingInfo info;
    std::uint64_t textHash = 0;  // of its name and its text as written (see DrawingCache::Key)
    // What it draws, as written, parsed only when it is first rasterised: an image kept from
    // an earlier start needs none of it.
    std::shared_ptr<const std::string> document;  // the file, which the views below are of
    std::string_view backgroundText, opsText;
    bool contentsRead = false;
    std::optional<Paint> background;
    std::vector<Op> ops;
};

std::unique_ptr<DrawingLibrary::Drawing> DrawingLibrary::ReadDrawingInfo(const std::string& name,
                                                                         const std::shared_ptr<const std::string>& document,
                                                                         std::string_view value,
                                                                         const std::string& sourceName,
                                                                         std::vector<std::string>& errors) {
    DrawingParser parser(sourceName, name, errors);
    std::string parseError;
    const std::optional<std::vector<JsonMember>> members = JsonObjectMembers(*document, value, sourceName, &parseError);
    if (!members) {
        errors.push_back(parseError.find("expected an object") != std::string::npos
                             ? fmt::format("{}: drawing \"{}\": expected an object with \"size\" and \"ops\"",
                                           sourceName, name)
                             : parseError);
        return nullptr;
    }
    auto drawing = std::make_unique<Drawing>();
    drawing->info.name = name;
    drawing->info.source = sourceName;
    drawing->document = document;
    std::optional<json> size, pixels, slice;
    bool readable = true;
    auto read = [&](const JsonMember& member, std::optional<json>& out) {
        json parsed;
        if (ParseJsonPart(*document, member.value, sourceName, parsed, &parseError))
            out = std::move(parsed);
        else
            errors.push_back(parseError), readable = false;
    };
    for (const JsonMember& member : *members) {
        if (member.key == "size")
            read(member, size);
        else if (member.key == "pixels")
            read(member, pixels);
        else if (member.key == "slice")
            read(member, slice);
        else if (member.key == "background")
            drawing->backgroundText = member.value;
        else if (member.key == "ops")
            drawing->opsText = member.value;
        else
            parser.Error("", fmt::format("unknown key \"{}\" (size, pixels, background, slice, ops)", member.key));
    }
    if (!readable) return nullptr;
    const bool sized =
        size && parser.Numbers(*size, &drawing->info.size.x, 2, "size") && drawing->info.size.x > 0.0f &&
        drawing->info.size.y > 0.0f;
    if (!sized) {
        parser.Error("", size ? "size: must be positive" : "needs a \"size\": [width, height]");
        return nullptr;
    }
    bool usable = true;
    glm::vec2 pixelSize = drawing->info.size;
    if (pixels && !parser.Numbers(*pixels, &pixelSize.x, 2, "pixels")) usable = false;
    // Clamped before the cast: a size beyond int's range is reported as out of range below.
    drawing->info.pixels =
        glm::ivec2(glm::clamp(glm::round(pixelSize), glm::vec2(0.0f), glm::vec2(static_cast<float>(kMaxPixels + 1))));
    if (drawing->info.pixels.x < 1 || drawing->info.pixels.y < 1 || drawing->info.pixels.x > kMaxPixels ||
        drawing->info.pixels.y > kMaxPixels) {
        parser.Error("pixels", fmt::format("must be from 1 to {} each way", kMaxPixels));
        usable = false;
    }
    if (slice && !parser.Numbers(*slice, &drawing->info.slice.x, 4, "slice")) usable = false;
    drawing->info.slice = glm::max(drawing->info.slice, glm::vec4(0.0f));
    if (drawing->opsText.empty()) parser.Error("", "needs \"ops\": [ ... ]");
    return usable ? std::move(drawing) : nullptr;
}

void DrawingLibrary::ReadContents(Drawing& drawing) const {
    if (drawing.contentsRead) return;
    drawing.contentsRead = true;
    std::vector<std::string> errors;
    DrawingParser parser(drawing.info.source, drawing.info.name, errors);
    std::string parseError;
    json value;
    if (!drawing.backgroundText.empty()) {
        if (!ParseJsonPart(*drawing.document, drawing.backgroundText, drawing.info.source, value, &parseError))
            errors.push_back(parseError);
        else
            drawing.background = parser.ReadPaint(value, "background");
    }
    if (!drawing.opsText.empty()) {
        if (!ParseJsonPart(*drawing.document, drawing.opsText, drawing.info.source, value, &parseError))
            errors.push_back(parseError);
        else
            drawing.ops = parser.Ops(value, "ops");
    }
    drawing.document.reset();  // the file's text goes once nothing needs it
    drawing.backgroundText = drawing.opsText = {};
    for (const std::string& e : errors) Log::Error(e);
    if (!errors.empty()) anyBad_ = true;
}

// A name's definitions: the newest one that parses is the drawing. Definitions are parsed
// only when the drawing is first wanted, so a start-up reads its files without building
// the hundreds of drawings the first screens do not show.
struct DrawingLibrary::Entry {
    struct Definition {
        std::shared_ptr<const std::string> document;  // the whole file, which value views into
        std::string_view value;
        std::string sourceName;
    };
    std::unique_ptr<Drawing> drawing;     // parsed, older than every definition below
    std::vector<Definition> unparsed;     // newest last
};

DrawingLibrary::DrawingLibrary() = default;
DrawingLibrary::~DrawingLibrary() = default;

bool DrawingLibrary::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        Log::ErrorF("the drawings folder {} does not exist", folder);
        return false;
    }
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    bool ok = !error;
    if (error) Log::ErrorF("cannot list the drawings folder {}: {}", folder, error.message());
    for (const std::string& file : files) ok = LoadFile(file) && ok;
    return ok;
}

bool DrawingLibrary::LoadFile(const std::string& path) {
    FileRead file = ReadFileLimited(path, kMaxDrawingFileBytes);
    if (!file.Ok()) {
        Log::ErrorF("cannot read the drawing file {}: {}", path, file.problem);
        return false;
    }
    return Index(std::make_shared<const std::string>(std::move(file.content)), path);
}

bool DrawingLibrary::LoadText(std::string_view text, const std::string& sourceName) {
    return Index(std::make_shared<const std::string>(text), sourceName);
}

bool DrawingLibrary::Index(std::shared_ptr<const std::string> document, const std::string& sourceName) {
    std::string error;
    const std::optional<std::vector<JsonMember>> root = JsonObjectMembers(*document, *document, sourceName, &error);
    if (!root) {
        Log::Error(error);
        return false;
    }
    const auto drawings = std::find_if(root->begin(), root->end(), [](const JsonMember& m) { return m.key == "drawings"; });
    std::optional<std::vector<JsonMember>> members;
    if (drawings != root->end()) members = JsonObjectMembers(*document, drawings->value, sourceName, &error);
    if (!members) {
        if (drawings != root->end() && !drawings->value.empty() && drawings->value.front() == '{')
            Log::Error(error);
        else
            Log::ErrorF("{}: expected {{ \"drawings\": {{ \"name\": {{ ... }} }} }}", sourceName);
        return false;
    }
    for (const JsonMember& member : *root)
        if (member.key != "drawings")
            Log::ErrorF("{}: unknown key \"{}\" (a drawing file holds \"drawings\")", sourceName, member.key);
    for (const JsonMember& member : *members) {
        std::unique_ptr<Entry>& entry = entries_[member.key];
        if (!entry) entry = std::make_unique<Entry>();
        entry->unparsed.push_back({document, member.value, sourceName});
        rasterised_.erase(member.key);
        reportedMissing_.erase(member.key);
        ++version_;
    }
    return root->size() == 1;
}

DrawingLibrary::Drawing* DrawingLibrary::Resolve(const std::string& name) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& entry = *it->second;
    while (!entry.unparsed.empty()) {
        const Entry::Definition definition = std::move(entry.unparsed.back());
        entry.unparsed.pop_back();
        std::vector<std::string> errors;
        std::unique_ptr<Drawing> drawing =
            ReadDrawingInfo(name, definition.document, definition.value, definition.sourceName, errors);
        for (const std::string& e : errors) Log::Error(e);
        if (!errors.empty()) anyBad_ = true;
        if (!drawing) continue;
        drawing->textHash = HashBytes(definition.value, HashBytes(name));
        entry.drawing = std::move(drawing);
        entry.unparsed.clear();
    }
    if (!entry.drawing) {
        entries_.erase(it);
        return nullptr;
    }
    return entry.drawing.get();
}

bool DrawingLibrary::CheckAll() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_)
        if (!entry->unparsed.empty()) names.push_back(name);
    for (const std::string& name : names) Resolve(name);
    for (const auto& [name, entry] : entries_)
        if (entry->drawing) ReadContents(*entry->drawing);
    return !anyBad_;
}

const DrawingInfo* DrawingLibrary::Find(std::string_view name) const {
    const Drawing* drawing = Resolve(std::string(name));
    return drawing ? &drawing->info : nullptr;
}

std::vector<std::string> DrawingLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

const DrawingInfo* DrawingLibrary::FindOrReport(const std::string& name) {
    if (const DrawingInfo* info = Find(name)) return info;
    if (reportedMissing_.insert(name).second) Log::ErrorF("unknown drawing \"{}\"", name);
    return nullptr;
}

void DrawingLibrary::RenderDrawing(const Drawing& d, Bitmap& image, int top, int bottom, const Font* font) {
    Rasteriser r(image, top, bottom);
    const glm::mat3 toPixels = Scale(glm::vec2(image.width, image.height) / d.info.size);
    if (d.background) {
        Path whole;
        whole.AddRect({0.0f, 0.0f}, d.info.size);
        r.Fill(whole.Transformed(toPixels), d.background->Transformed(toPixels));
    }
    for (const Op& op : d.ops) DrawOp(op, toPixels, 1.0f, r, font);
}

std::optional<Bitmap> DrawingLibrary::Render(const std::string& name) const {
    const DrawingInfo* info = Find(name);
    if (!info) return std::nullopt;
    std::vector<std::optional<Bitmap>> one = RenderMany({{name, info->pixels}});
    return std::move(one.front());
}

std::vector<std::optional<Bitmap>> DrawingLibrary::RenderMany(const std::vector<RenderRequest>& requests) const {
    std::vector<std::optional<Bitmap>> results(requests.size());
    // Looked up here, on the caller's thread: the workers only read.
    const std::shared_ptr<const Font> font = FontToUse();
    // A job is a band of rows of one drawing. A big picture (a title screen's) is cut into
    // bands so that it does not keep one core busy while the others wait: every band draws
    // every operation, clipped to its rows of the one image.
    struct Job {
        const Drawing* drawing;
        std::size_t index;
        int top, bottom;
    };
    std::vector<Job> jobs;
    std::vector<std::uint64_t> keys(requests.size());
    std::vector<std::size_t> toKeep;  // made now, to be kept for later starts
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    const std::size_t cores = 1;
#else
    const std::size_t cores = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), kMaxRenderThreads);
#endif
    for (std::size_t i = 0; i < requests.size(); ++i) {
        Drawing* drawing = Resolve(requests[i].name);
        if (!drawing) continue;
        glm::ivec2 pixels = glm::clamp(requests[i].pixels, glm::ivec2(1), glm::ivec2(kMaxPixels));
        if (cache_) {
            keys[i] = DrawingCache::Key(drawing->textHash, pixels, font ? font->name() : "");
            if (std::optional<Bitmap> kept = cache_->Read(requests[i].name, keys[i], pixels)) {
                results[i] = std::move(kept);
                continue;
            }
        }
        const glm::ivec2 preview = requests[i].preview;
        if (preview.x > 0 && preview.y > 0 && preview.x * preview.y < pixels.x * pixels.y)
            pixels = glm::min(preview, pixels);
        else if (cache_)
            toKeep.push_back(i);
        ReadContents(*drawing);
        // The images are made here rather than by the workers: memory a thread allocates
        // stays with that thread's heap once freed, and would stay resident.
        results[i].emplace(pixels.x, pixels.y);
        const std::size_t area = static_cast<std::size_t>(pixels.x) * static_cast<std::size_t>(pixels.y);
        const int bands = static_cast<int>(std::min<std::size_t>({cores, area / kBandPixels + 1, std::size_t(pixels.y)}));
        for (int b = 0; b < bands; ++b)
            jobs.push_back({drawing, i, pixels.y * b / bands, pixels.y * (b + 1) / bands});
    }
    auto run = [&](const Job& job) { RenderDrawing(*job.drawing, *results[job.index], job.top, job.bottom, font.get()); };
    if (cores <= 1 || jobs.size() <= 1) {
        for (const Job& job : jobs) run(job);
    } else {
#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
        // The largest first, so that no worker is left with a big one at the end.
        std::stable_sort(jobs.begin(), jobs.end(), [&](const Job& a, const Job& b) {
            return (a.bottom - a.top) * results[a.index]->width > (b.bottom - b.top) * results[b.index]->width;
        });
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t job; (job = next.fetch_add(1)) < jobs.size();) run(jobs[job]);
        };
        std::vector<std::thread> threads;
        for (std::size_t i = 1; i < std::min(cores, jobs.size()); ++i) threads.emplace_back(work);
        work();
        for (std::thread& t : threads) t.join();
#endif
    }
    for (const std::size_t i : toKeep) cache_->Write(requests[i].name, keys[i], *results[i]);
    return results;
}

const Bitmap* DrawingLibrary::Get(const std::string& name) {
    if (auto it = rasterised_.find(name); it != rasterised_.end()) return &it->second;
    if (!FindOrReport(name)) return nullptr;
    std::optional<Bitmap> bitmap = Render(name);
    if (!bitmap) return nullptr;
    return &rasterised_.emplace(name, std::move(*bitmap)).first->second;
}

void DrawingLibrary::SetCacheFolder(const std::string& folder) {
    if (folder.empty())
        cache_.reset();
    else
        cache_ = std::make_unique<DrawingCache>(folder);
}

void DrawingLibrary::SetFont(std::shared_ptr<const Font> font) {
    font_ = std::move(font);
    rasterised_.clear();
    ++version_;
}

std::shared_ptr<const Font> DrawingLibrary::FontToUse() const { return font_ ? font_ : Font::Default(); }

}  // namespace engine
