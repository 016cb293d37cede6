/*
 * Turns the parsed data of a drawing into Op values and sends those to a Rasteriser. Reading goes
 * through key tables that fill an OpDefinition; OpReader then checks the one shape named, builds
 * its paths in drawing units and recurses into groups. A mistake becomes a line in the caller's
 * error list and costs only the operation it is in, so siblings survive. Drawing walks the
 * finished tree, multiplying matrices and opacities downwards, and transforms paths, paints and
 * stroke widths only at the leaves, so the same operations can be drawn at any size.
 */
#include "engine/render/DrawingOps.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Json.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

namespace engine::drawing {

// Scales about the origin: glm indexes column first, so only the diagonal changes and the third
// column stays free of any offset.
glm::mat3 Scale(glm::vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

namespace {

// The offset goes into the third column, which glm multiplies by the 1 of a point (x, y, 1).
glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Positive degrees turn clockwise on screen because y points down: at 90 the point (1, 0) goes to
// (0, 1), which is below the origin.
glm::mat3 Rotate(float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    glm::mat3 m(1.0f);
    m[0] = {c, s, 0.0f};
    m[1] = {-s, c, 0.0f};
    return m;
}

// How much the matrix lengthens things on average, for stroke widths: the square root of the area
// factor. A scale of (2, 8) gives sqrt(16) = 4; a rotation gives 1, and the abs keeps a mirrored
// drawing (negative determinant) from taking the root of a negative number. The cut to mat2 drops
// the translation.
float LinearScale(const glm::mat3& m) { return std::sqrt(std::abs(glm::determinant(glm::mat2(m)))); }

// An operation as written, each key with its default; the shape's own value is read by
// the shape.
struct OpDefinition {
    // An empty optional means the key was not written, which the readers below treat differently
    // from any value.
    std::optional<Paint> fill, stroke;
    StrokeStyle style;
    // Cap and join stand beside style because NamedValue takes a pointer to a member, and that
    // cannot reach a member inside style. ReadOp copies both into the style afterwards; the
    // defaults come from StrokeStyle, so they cannot drift apart.
    LineCap cap = StrokeStyle{}.cap;
    LineJoin join = StrokeStyle{}.join;
    float opacity = 1.0f;
    float radius = 0.0f;  // a rect's corners
    std::optional<bool> closed;
    // A wave
    float amplitude = 2.0f, wavelength = 40.0f, phase = 0.0f;
    // A text
    std::string text;
    // Where a text without a "rect" is placed; when both are given, ReadText takes the rect.
    std::optional<glm::vec2> at;
    float size = 32.0f;
    TextAnchor align = TextAnchor::MiddleCenter;
    // Unset leaves the choice to ReadText, which turns wrapping off for a text placed by "at".
    std::optional<bool> wrap;
    float lineSpacing = TextStyle{}.lineSpacing;
    // A group
    std::optional<glm::vec2> translate;
    // In degrees. ReadGroup combines it with translate and scale into one matrix.
    float rotate = 0.0f;
    glm::vec2 scale{1.0f};
    std::optional<glm::vec2> repeat, step;
};

// ---- reading a drawing's data ----------------------------------------------------------

// A number a float holds (no infinity), or "expected a number".
bool ReadFloat(const DataValue& v, DataContext& context, float& out) {
    // Finiteness is tested after narrowing to float, since 1e39 is a fine double but no longer
    // finite as a float.
    if (!v.IsNumber() || !std::isfinite(static_cast<float>(v.AsNumber()))) {
        context.Error("expected a number");
        return false;
    }
    out = static_cast<float>(v.AsNumber());
    return true;
}

// All or nothing: the whole list is checked before the first write, so out is untouched on
// failure. The count must match exactly; a longer list is refused rather than cut.
bool ReadFloats(const DataValue& v, DataContext& context, float* out, std::size_t count) {
    const bool ok = v.IsArray() && v.AsArray().size() == count &&
                    std::all_of(v.AsArray().begin(), v.AsArray().end(), [](const DataValue& n) {
                        return n.IsNumber() && std::isfinite(static_cast<float>(n.AsNumber()));
                    });
    if (!ok) {
        context.Error(fmt::format("expected a list of {} numbers", count));
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(v.AsArray()[i].AsNumber());
    return true;
}

template <glm::length_t N>
bool ReadVector(const DataValue& v, DataContext& context, glm::vec<N, float, glm::defaultp>& out) {
    // Writes through the address of the first component, relying on glm keeping a vector's floats
    // next to each other. N sets the length demanded, so a vec4 needs a list of exactly four
    // numbers.
    return ReadFloats(v, context, &out[0], N);
}

// [[x, y], ...] or [x, y, x, y, ...].
bool ReadPoints(const DataValue& v, DataContext& context, std::vector<glm::vec2>& out, std::size_t minimum) {
    out.clear();
    bool ok = v.IsArray();
    // The first element decides the form for the whole list. An empty list takes the flat branch,
    // yields no points and then fails the minimum.
    if (ok && !v.AsArray().empty() && v.AsArray()[0].IsArray()) {
        for (const DataValue& p : v.AsArray()) {
            glm::vec2 q;
            // ReadVector has already reported the bad point, so return here without adding the
            // general message below.
            if (!ReadVector(p, context, q)) return false;
            out.push_back(q);
        }
    } else if (ok) {
        const DataValue::Array& numbers = v.AsArray();
        // An odd count would leave an x without its y, so [0, 0, 5] is refused.
        ok = numbers.size() % 2 == 0 &&
             std::all_of(numbers.begin(), numbers.end(), [](const DataValue& n) { return n.IsNumber(); });
        for (std::size_t i = 0; ok && i + 1 < numbers.size(); i += 2)
            out.emplace_back(static_cast<float>(numbers[i].AsNumber()), static_cast<float>(numbers[i + 1].AsNumber()));
    }
    if (!ok || out.size() < minimum) {
        context.Error(fmt::format("expected a list of at least {} points [x, y]", minimum));
        return false;
    }
    return true;
}

// Colours come out as four floats from 0 to 1, alpha 1 when it is not given. out is written only
// once the whole value has been read, and every failure ends in the one message at the bottom.
bool ReadColor(const DataValue& v, DataContext& context, glm::vec4& out) {
    if (v.IsArray() && (v.AsArray().size() == 3 || v.AsArray().size() == 4)) {
        glm::vec4 c(1.0f);
        const DataValue::Array& items = v.AsArray();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Leaves the loop before out is set, which leads to the error below.
            if (!items[i].IsNumber()) break;
            c[static_cast<glm::length_t>(i)] = std::clamp(static_cast<float>(items[i].AsNumber()), 0.0f, 1.0f);
            if (i + 1 == items.size()) {
                out = c;
                return true;
            }
        }
    } else if (v.IsString()) {
        const std::string& s = v.AsString();
        // Empty unless the string starts with '#' and has something after it, so a bare "#" or a
        // colour name fails the isHex test.
        std::string hex = s.size() > 1 && s[0] == '#' ? s.substr(1) : std::string();
        const bool isHex = !hex.empty() && std::all_of(hex.begin(), hex.end(), [](char ch) {
            return std::isxdigit(static_cast<unsigned char>(ch));
        });
        // The short forms double each digit: "#f80" becomes ff8800, which reads as (1, 0.533, 0)
        // with alpha 1.
        if (isHex && (hex.size() == 3 || hex.size() == 4)) {
            std::string wide;
            for (char ch : hex) wide += {ch, ch};
            hex = wide;
        }
        if (isHex && (hex.size() == 6 || hex.size() == 8)) {
            glm::vec4 c(1.0f);
            // Two digits per channel; six digits fill three channels and leave alpha at 1.
            // std::stoi throws on text that is no number, which the isHex test above rules out.
            for (std::size_t i = 0; i < hex.size() / 2; ++i)
                c[static_cast<glm::length_t>(i)] =
                    static_cast<float>(std::stoi(hex.substr(i * 2, 2), nullptr, 16)) / 255.0f;
            out = c;
            return true;
        }
    }
    context.Error("expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1)");
    return false;
}

// Collects the stops in the order written; ReadPaint sorts them once the whole gradient is read.
// Offsets outside 0 to 1 are clamped, not refused.
bool ReadStops(Paint& paint, const DataValue& v, DataContext& context) {
    if (!v.IsArray() || v.AsArray().empty()) {
        context.Error("expected a list of [offset, colour]");
        return false;
    }
    paint.stops.clear();
    for (const DataValue& stop : v.AsArray()) {
        GradientStop s;
        if (!stop.IsArray() || stop.AsArray().size() != 2 || !stop.AsArray()[0].IsNumber()) {
            context.Error("expected a list of [offset, colour]");
            return false;
        }
        s.offset = std::clamp(static_cast<float>(stop.AsArray()[0].AsNumber()), 0.0f, 1.0f);
        if (!ReadColor(stop.AsArray()[1], context, s.color)) return false;
        paint.stops.push_back(s);
    }
    return true;
}

// Both geometry keys store into the same Paint: "linear" uses start and end, "radial" uses start
// as the centre together with radius. Setting kind is also how ReadPaint learns that one of them
// was present.
const DefinitionFields<Paint> kGradient =
    DefinitionFields<Paint>()
        .Custom("linear",
                [](Paint& paint, const DataValue& v, DataContext& context) {
                    glm::vec4 line;
                    if (!ReadVector(v, context, line)) return false;
                    paint.kind = Paint::Kind::Linear;
                    paint.start = {line.x, line.y};
                    paint.end = {line.z, line.w};
                    return true;
                })
        .Custom("radial",
                [](Paint& paint, const DataValue& v, DataContext& context) {
                    glm::vec3 circle;
                    if (!ReadVector(v, context, circle)) return false;
                    paint.kind = Paint::Kind::Radial;
                    paint.start = {circle.x, circle.y};
                    paint.radius = circle.z;
                    return true;
                })
        .Custom("stops", ReadStops)
        .OnUnknown([](std::string_view key, const std::string& known, DataContext& context) {
            context.Error(fmt::format("unknown key \"{}\" in a gradient ({})", key, known));
        });

// A colour, or a gradient { "linear" | "radial": ..., "stops": [...] }.
bool ReadPaint(const DataValue& v, DataContext& context, std::optional<Paint>& out) {
    // Anything but an object is taken for a plain colour, so a value of the wrong type gets the
    // colour message.
    if (!v.IsObject()) {
        glm::vec4 c;
        if (!ReadColor(v, context, c)) return false;
        out = Paint::Solid(c);
        return true;
    }
    Paint paint;
    if (!kGradient.Read(v, context, paint)) return false;
    // A kind still Solid means neither "linear" nor "radial" was read.
    if (paint.kind == Paint::Kind::Solid || paint.stops.empty()) {
        context.Error("a gradient needs \"linear\" or \"radial\", and \"stops\"");
        return false;
    }
    // Stable, so two stops at the same offset, say a hard edge at 0.5, keep the order in which
    // they were written.
    std::stable_sort(paint.stops.begin(), paint.stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.offset < b.offset; });
    out = std::move(paint);
    return true;
}

// A value of the enumeration's list, by name.
template <NamedEnum E>
auto NamedValue(E OpDefinition::*member, std::string expected) {
    // The returned reader owns its message by move, since it lives on in the key table after this
    // function has returned. A value that is no string takes the same path as an unknown name.
    return [member, expected = std::move(expected)](OpDefinition& op, const DataValue& v, DataContext& context) {
        if (const std::optional<E> value = v.IsString() ? EnumFromName<E>(v.AsString()) : std::nullopt) {
            op.*member = *value;
            return true;
        }
        context.Error(expected);
        return false;
    };
}

// Makes the table entry for a plain float key. ReadFloat writes only on success, so a bad value
// leaves the default.
auto FloatField(float OpDefinition::*member) {
    return [member](OpDefinition& op, const DataValue& v, DataContext& context) {
        return ReadFloat(v, context, op.*member);
    };
}

template <glm::length_t N>
auto VectorField(std::optional<glm::vec<N, float, glm::defaultp>> OpDefinition::*member) {
    // Reads into a local first, so the optional is set only by a good value and a set optional can
    // be trusted to mean the key was given.
    return [member](OpDefinition& op, const DataValue& v, DataContext& context) {
        glm::vec<N, float, glm::defaultp> read;
        if (!ReadVector(v, context, read)) return false;
        op.*member = read;
        return true;
    };
}

// Read leniently, as always: anything but true is false.
auto LenientFlag(std::optional<bool> OpDefinition::*member) {
    // Cannot fail, and always sets the optional: "wrap": 0 counts as written and false, unlike a
    // missing key, which leaves the decision to the shape.
    return [member](OpDefinition& op, const DataValue& v, DataContext&) {
        op.*member = v.IsBool() && v.AsBool();
        return true;
    };
}

// A new shape needs a name here, an entry in kOp (otherwise its key is reported as unknown) and a
// branch in OpReader. The order shows only in the message about two shapes, which names the first
// two found.
constexpr const char* kShapes[] = {"rect",     "circle", "ellipse", "polygon", "line",
                                   "polyline", "arc",    "wave",    "text",    "group"};

// The keys of an operation. The shape's own value is read by the shape (see OpReader).
const DefinitionFields<OpDefinition> kOp =
    DefinitionFields<OpDefinition>()
        .Skip("rect")
        .Skip("circle")
        .Skip("ellipse")
        .Skip("polygon")
        .Skip("line")
        .Skip("polyline")
        .Skip("arc")
        .Skip("wave")
        .Skip("group")
        .Custom("text",
                [](OpDefinition& op, const DataValue& v, DataContext& context) {
                    if (!v.IsString()) {
                        context.Error("expected a string");
                        return false;
                    }
                    op.text = v.AsString();
                    return true;
                })
        .Custom("fill", [](OpDefinition& op, const DataValue& v, DataContext& c) { return ReadPaint(v, c, op.fill); })
        .Custom("stroke",
                [](OpDefinition& op, const DataValue& v, DataContext& c) { return ReadPaint(v, c, op.stroke); })
        .Custom("width",
                [](OpDefinition& op, const DataValue& v, DataContext& c) { return ReadFloat(v, c, op.style.width); })
        .Custom("cap", NamedValue(&OpDefinition::cap, "expected butt, round or square"))
        .Custom("join", NamedValue(&OpDefinition::join, "expected miter, round or bevel"))
        .Custom("miterLimit", [](OpDefinition& op, const DataValue& v,
                                 DataContext& c) { return ReadFloat(v, c, op.style.miterLimit); })
        .Custom("opacity", FloatField(&OpDefinition::opacity))
        .Custom("radius", FloatField(&OpDefinition::radius))
        .Custom("closed", LenientFlag(&OpDefinition::closed))
        .Custom("amplitude", FloatField(&OpDefinition::amplitude))
        .Custom("wavelength", FloatField(&OpDefinition::wavelength))
        .Custom("phase", FloatField(&OpDefinition::phase))
        .Custom("at", VectorField(&OpDefinition::at))
        .Custom("size", FloatField(&OpDefinition::size))
        .Custom("align", NamedValue(&OpDefinition::align, "expected a TextAnchor name (UpperLeft ... LowerRight)"))
        .Custom("wrap", LenientFlag(&OpDefinition::wrap))
        .Custom("lineSpacing", FloatField(&OpDefinition::lineSpacing))
        .Custom("translate", VectorField(&OpDefinition::translate))
        .Custom("rotate", FloatField(&OpDefinition::rotate))
        .Custom("scale",
                [](OpDefinition& op, const DataValue& v, DataContext& context) {
                    // One number scales both axes alike: 2 becomes (2, 2).
                    if (v.IsNumber()) {
                        op.scale = glm::vec2(static_cast<float>(v.AsNumber()));
                        return true;
                    }
                    glm::vec2 scale;
                    if (!ReadVector(v, context, scale)) return false;
                    op.scale = scale;
                    return true;
                })
        .Custom("repeat", VectorField(&OpDefinition::repeat))
        .Custom("step", VectorField(&OpDefinition::step))
        .OnUnknown([](std::string_view key, const std::string&, DataContext& context) {
            // Being an error, a misspelt key costs the whole operation: ReadOp drops it instead of
            // drawing it with a default in place of what was meant.
            context.Error(fmt::format("unknown key \"{}\"", key));
        });

// Reads one drawing's operations. Each operation stops at its first mistake, which is
// reported with the file, the drawing and the operation's place; it is left out, and the
// others are kept.
class OpReader {
public:
    // Keeps references to all three arguments, so they must outlive the reader; the functions at
    // the end of the file make one per call.
    OpReader(const std::string& source, const std::string& drawing, std::vector<std::string>& errors)
        : source_(source), drawing_(drawing), errors_(errors) {}

    // An error line of this drawing.
    void Report(const std::string& where, const std::string& message) {
        errors_.push_back(where.empty() ? fmt::format("{}: drawing \"{}\": {}", source_, drawing_, message)
                                        : fmt::format("{}: drawing \"{}\": {}: {}", source_, drawing_, where, message));
    }
    // A context that reports each of its errors.
    DataContext Context(std::string path = {}) {
        // The callback holds this, so the context must not outlive the reader. Unlike the context
        // in ReadOp, it passes on every error, not just the first.
        return DataContext([this](const std::string& where, const std::string& message) { Report(where, message); },
                           std::move(path));
    }

    // Reads a list at the top level or inside a group; ReadGroup calls back into it. Good
    // operations keep their order, which is the order they are painted in. The index in the path
    // is the place in the data, so it stays right when earlier operations were left out.
    std::vector<Op> Ops(const DataValue& list, const std::string& where) {
        std::vector<Op> ops;
        if (!list.IsArray()) {
            Report(where, "expected a list of drawing operations");
            return ops;
        }
        for (std::size_t i = 0; i < list.AsArray().size(); ++i)
            if (std::optional<Op> op = ReadOp(list.AsArray()[i], fmt::format("{}[{}]", where, i)))
                ops.push_back(std::move(*op));
        return ops;
    }

private:
    // Reads one operation in two steps: kOp fills the definition with every key, then the shape's
    // own reader turns it into an Op. Nothing is returned once an error has been reported.
    std::optional<Op> ReadOp(const DataValue& v, const std::string& where) {
        // Set by the first error and checked after each step. Children of a group report through
        // contexts of their own, so a bad child does not set the flag of the group around it.
        bool failed = false;
        DataContext context(
            [this, &failed](const std::string& at, const std::string& message) {
                // Later errors often follow from the first, so they are swallowed.
                if (!failed) Report(at, message);
                failed = true;
            },
            where);
        if (!v.IsObject()) {
            context.Error("expected an operation object ({\"rect\": ...}, {\"circle\": ...}, ...)");
            return std::nullopt;
        }
        // One shape per operation; a text may also give the "rect" it sits in.
        std::vector<std::string> shapes;
        for (const char* s : kShapes)
            if (v.Get(s) && !(std::string_view(s) == "rect" && v.Get("text"))) shapes.push_back(s);
        OpDefinition definition;
        kOp.Read(v, context, definition);
        // Tested before the count of shapes, so a misspelt shape key is reported as an unknown key
        // rather than as a missing shape.
        if (failed) return std::nullopt;
        if (shapes.size() != 1) {
            context.Error(shapes.empty() ? "names no shape (rect, circle, ellipse, polygon, line, polyline, arc, wave, "
                                           "text or group)"
                                         : fmt::format("names more than one shape ({} and {})", shapes[0], shapes[1]));
            return std::nullopt;
        }
        const std::string& shape = shapes.front();
        Op op;
        // Clamped here, so the products DrawOp forms from nested opacities stay between 0 and 1
        // when it starts within that range.
        op.opacity = std::clamp(definition.opacity, 0.0f, 1.0f);
        op.style = definition.style;
        op.style.cap = definition.cap;
        op.style.join = definition.join;
        op.fill = definition.fill;
        op.stroke = definition.stroke;
        std::optional<Op> result;
        if (shape == "group")
            result = ReadGroup(*v.Get("group"), definition, where, context, std::move(op));
        else if (shape == "text")
            result = ReadText(v, definition, context, std::move(op));
        else
            result = ReadShape(shape, *v.Get(shape), definition, context, std::move(op));
        if (failed) return std::nullopt;
        return result;
    }

    std::optional<Op> ReadShape(const std::string& shape, const DataValue& geometry, const OpDefinition& definition,
                                DataContext& context, Op op) {
        // Comes before the geometry is read and before the shape joins the path, so the message
        // points at the operation itself.
        if (!op.fill && !op.stroke) {
            context.Error("draws nothing: give it a \"fill\" or a \"stroke\"");
            return std::nullopt;
        }
        // While this lives, errors carry the shape's key, as in "ops[3].line".
        const DataContext::At at = context.Field(shape);
        if (shape == "rect") {
            glm::vec4 r;
            if (!ReadVector(geometry, context, r)) return std::nullopt;
            op.fillPath.AddRoundedRect({r.x, r.y}, {r.z, r.w}, definition.radius);
        } else if (shape == "circle") {
            glm::vec3 c;
            if (!ReadVector(geometry, context, c)) return std::nullopt;
            // A circle is an ellipse with both radii equal.
            op.fillPath.AddEllipse({c.x, c.y}, glm::vec2(c.z));
        } else if (shape == "ellipse") {
            glm::vec4 e;
            if (!ReadVector(geometry, context, e)) return std::nullopt;
            op.fillPath.AddEllipse({e.x, e.y}, {e.z, e.w});
        } else if (shape == "polygon") {
            std::vector<glm::vec2> points;
            if (!ReadPoints(geometry, context, points, 3)) return std::nullopt;
            op.fillPath.AddPolygon(points, true);
        } else if (shape == "line" || shape == "polyline" || shape == "wave") {
            std::vector<glm::vec2> points;
            // Only a polyline can be closed; the flag has no effect on a line or a wave.
            const bool closed = shape == "polyline" && definition.closed.value_or(false);
            if (shape == "polyline") {
                if (!ReadPoints(geometry, context, points, 2)) return std::nullopt;
            } else {
                glm::vec4 l;
                if (!ReadVector(geometry, context, l)) return std::nullopt;
                points = {{l.x, l.y}, {l.z, l.w}};
                if (shape == "wave" && !Wave(definition, context, points)) return std::nullopt;
            }
            // Goes into fillPath even when open, because the stroke path is copied from it at the
            // end.
            op.fillPath.AddPolygon(points, closed);
            if (op.fill && !closed) {
                // The mistake lies in the operation's "fill" and not in the shape's value, so the
                // path steps back to the operation for this message.
                const DataContext::At outside(context, Parent(context.Path()));
                context.Error("a line has no inside to fill: use \"stroke\"");
                return std::nullopt;
            }
        } else if (shape == "arc") {
            float a[5];
            if (!ReadFloats(geometry, context, a, 5)) return std::nullopt;
            std::vector<glm::vec2> points;
            const float sweep = a[4] - a[3];
            // Asks for one step per two degrees, so a quarter circle asks for 45. The lower bound
            // of 2 also keeps the division below away from zero when both angles are equal.
            const int steps = CeilCount(std::abs(sweep) / 2.0f, 2, 720);
            // Runs to steps inclusive, so the last point lies exactly on the end angle. Growing
            // angles run clockwise, as y points down.
            for (int i = 0; i <= steps; ++i) {
                const float deg = a[3] + sweep * static_cast<float>(i) / static_cast<float>(steps);
                points.push_back(glm::vec2(a[0], a[1]) +
                                 a[2] * glm::vec2(std::cos(glm::radians(deg)), std::sin(glm::radians(deg))));
            }
            op.strokePath.AddPolygon(points, false);
            // The stroke has taken the bare curve by now; putting the centre in front and closing
            // the outline makes the pie slice for the fill.
            points.insert(points.begin(), glm::vec2(a[0], a[1]));
            op.fillPath.AddPolygon(points, true);
            // Returns early, as the copy below would replace the open curve with the outline of
            // the slice.
            return op;
        }
        // The other shapes stroke the same outline that they fill.
        op.strokePath = op.fillPath;
        return op;
    }

    // "ops[3].line" -> "ops[3]".
    static std::string Parent(const std::string& path) { return path.substr(0, path.rfind('.')); }

    // Takes the two end points in points and replaces them with samples of the sine curve between
    // them. False, with the error reported, leaves them as they were.
    bool Wave(const OpDefinition& definition, DataContext& context, std::vector<glm::vec2>& points) {
        const float amplitude = definition.amplitude, wavelength = definition.wavelength, phase = definition.phase;
        const glm::vec2 a = points[0], b = points[1];
        const float length = glm::distance(a, b);
        // Both are divisors below; a wave with equal end points has no direction either.
        if (length <= 0.0f || wavelength <= 0.0f) {
            const DataContext::At outside(context, Parent(context.Path()));
            context.Error("a wave needs a length and a positive wavelength");
            return false;
        }
        // The line's direction turned a quarter clockwise on screen. On a wave running left to
        // right it points down, so with phase 0 a positive amplitude dips first.
        const glm::vec2 dir = (b - a) / length, normal(-dir.y, dir.x);
        // Asks for 24 steps per wavelength: a length of 100 at wavelength 40 is 2.5 waves, so 60
        // steps. The upper bound keeps a tiny wavelength from producing millions of points.
        const int steps = CeilCount(length / wavelength * 24.0f, 8, 4096);
        points.clear();
        for (int i = 0; i <= steps; ++i) {
            const float t = length * static_cast<float>(i) / static_cast<float>(steps);
            const float wave = std::sin(2.0f * glm::pi<float>() * t / wavelength + glm::radians(phase));
            points.push_back(a + dir * t + normal * (amplitude * wave));
        }
        return true;
    }

    // Fills the style and the box; the glyphs are laid out later, in DrawOp, since the font is not
    // known here.
    std::optional<Op> ReadText(const DataValue& v, const OpDefinition& definition, DataContext& context, Op op) {
        op.kind = Op::Kind::Text;
        op.text = definition.text;
        op.textStyle.size = definition.size;
        op.textStyle.anchor = definition.align;
        op.textStyle.lineSpacing = definition.lineSpacing;
        // kOp skips "rect", so it is read from the raw value here.
        if (const DataValue* rect = v.Get("rect")) {
            const DataContext::At at = context.Field("rect");
            glm::vec4 r;
            if (!ReadVector(*rect, context, r)) return std::nullopt;
            op.boxMin = {r.x, r.y};
            op.boxSize = {r.z, r.w};
        } else if (definition.at) {
            op.boxMin = *definition.at;
            // A point gives no width to wrap to.
            op.textStyle.wrap = false;
        } else {
            context.Error("a text needs a \"rect\" to sit in or a point \"at\"");
            return std::nullopt;
        }
        // Must follow the branches above, so that an explicit "wrap" wins over the default for
        // "at".
        if (definition.wrap) op.textStyle.wrap = *definition.wrap;
        // Applies even when a stroke is given; an outline without a filling needs a transparent
        // "fill".
        if (!op.fill) op.fill = Paint::Solid({0.0f, 0.0f, 0.0f, 1.0f});
        return op;
    }

    // Checks the limits first, then reads the children with the depth and the copy count raised,
    // and puts both back afterwards.
    std::optional<Op> ReadGroup(const DataValue& children, const OpDefinition& definition, const std::string& where,
                                DataContext& context, Op op) {
        op.kind = Op::Kind::Group;
        // Paint on a group is not passed to its children; only its matrix and opacity reach them.
        op.fill.reset();
        op.stroke.reset();
        if (definition.repeat) {
            // Rounds to whole copies: 2.6 becomes 3, while 0 or less gives no copies and the group
            // draws nothing. The clamp to 1000 keeps the product on the next line at a million at
            // most, well inside an int.
            op.repeat = glm::ivec2(glm::clamp(glm::round(*definition.repeat), glm::vec2(0.0f), glm::vec2(1000.0f)));
            if (op.repeat.x * op.repeat.y > kMaxCopies) {
                const DataContext::At at = context.Field("repeat");
                context.Error(fmt::format("too many copies (at most {})", kMaxCopies));
                return std::nullopt;
            }
        }
        op.step = definition.step.value_or(glm::vec2(0.0f));
        // Read from right to left: a child is scaled, then rotated about the group's origin, then
        // moved, so translate is in the units of whatever surrounds the group.
        op.transform = Translate(definition.translate.value_or(glm::vec2(0.0f))) * Rotate(definition.rotate) *
                       Scale(definition.scale);
        // The text's nesting is bounded when it is parsed; this keeps the walk bounded on its own.
        if (groupDepth_ >= kMaxJsonDepth) {
            context.Error(fmt::format("groups nest deeper than {} levels", kMaxJsonDepth));
            return std::nullopt;
        }
        // Copies of copies multiply: the cap holds for all the groups around an operation
        // together, or a few nested repeats would draw for hours.
        const long long copies = copies_ * std::max(1, op.repeat.x * op.repeat.y);
        if (copies > kMaxCopies) {
            const DataContext::At at = context.Field("repeat");
            context.Error(fmt::format("too many copies with the groups around it (at most {})", kMaxCopies));
            return std::nullopt;
        }
        // Saved and restored so that groups side by side do not count against each other; only
        // nesting multiplies.
        const long long outerCopies = copies_;
        copies_ = copies;
        ++groupDepth_;
        // If the value is no list, Ops reports it directly and returns nothing, so the group
        // stays, without children.
        op.children = Ops(children, where + ".group");
        --groupDepth_;
        copies_ = outerCopies;
        return op;
    }

    const std::string& source_;
    const std::string& drawing_;
    std::vector<std::string>& errors_;
    static constexpr long long kMaxCopies = 20000;
    // Groups currently open around the operation being read; raised and lowered only in ReadGroup.
    int groupDepth_ = 0;
    long long copies_ = 1;  // of the group being read, counting the groups around it
};

// A drawing's own keys but what it draws.

const DefinitionFields<DrawingHead> kHead =
    DefinitionFields<DrawingHead>()
        .Custom("size",
                [](DrawingHead& head, const DataValue& v, DataContext& context) {
                    // Set before the value is checked, so that a bad size can be told from a
                    // missing one.
                    head.sizeGiven = true;
                    glm::vec2 size;
                    // Only a size positive on both axes replaces the one already in head.
                    if (ReadVector(v, context, size) && size.x > 0.0f && size.y > 0.0f) head.size = size;
                    return true;
                })
        .Custom("pixels",
                [](DrawingHead& head, const DataValue& v, DataContext& context) {
                    glm::vec2 pixels;
                    // The read stands first so that its mistake is reported even when another key
                    // has already made the head unusable; the second half keeps usable false once
                    // it is false.
                    head.usable = ReadVector(v, context, pixels) && head.usable;
                    if (head.usable) head.pixels = pixels;
                    return head.usable;
                })
        .Skip("background")
        .Custom("slice",
                [](DrawingHead& head, const DataValue& v, DataContext& context) {
                    // Same order as for "pixels": read and report first, then keep an earlier
                    // failure.
                    head.usable = ReadVector(v, context, head.slice) && head.usable;
                    return head.usable;
                })
        .Skip("ops")
        .OnUnknown([](std::string_view key, const std::string& known, DataContext& context) {
            context.Error(fmt::format("unknown key \"{}\" ({})", key, known));
        });

// depth counts the groups around op; the parser never makes more than kMaxJsonDepth.
void DrawOp(const Op& op, const glm::mat3& m, float opacity, Rasteriser& r, const Font* font, int depth = 0) {
    // Opacities multiply on the way down: 0.5 inside 0.5 draws at 0.25. Each fill and stroke gets
    // the product by itself, so overlapping children of a faint group show through one another.
    const float alpha = opacity * op.opacity;
    switch (op.kind) {
        case Op::Kind::Group:
            if (depth >= kMaxJsonDepth) return;
            for (int j = 0; j < op.repeat.y; ++j)
                for (int i = 0; i < op.repeat.x; ++i) {
                    // The step is applied innermost, so it is scaled and rotated with the group.
                    // With translate [5, 5], scale 2 and step [10, 0], the copy at i = 2 starts at
                    // (5 + 2 * 20, 5) = (45, 5).
                    const glm::mat3 copy = m * op.transform * Translate(op.step * glm::vec2(i, j));
                    for (const Op& child : op.children) DrawOp(child, copy, alpha, r, font, depth + 1);
                }
            return;
        case Op::Kind::Text: {
            if (!font) return;
            // Laid out in drawing units before the matrix is applied, so lines break at the same
            // places whatever size the drawing is rasterised at.
            const TextLayout layout = LayoutText(*font, op.text, op.boxSize, op.textStyle);
            Path glyphs;
            for (const PlacedGlyph& g : layout.glyphs)
                glyphs.Append(font->GlyphOutline(g.glyph, op.textStyle.size, op.boxMin + g.pen));
            // All glyphs form one path, filled and stroked once for the whole text.
            const Path path = glyphs.Transformed(m);
            if (op.fill) r.Fill(path, op.fill->Transformed(m), alpha);
            if (op.stroke) {
                StrokeStyle style = op.style;
                // The path is already transformed, so the width has to follow: 6 under a scale of
                // (2, 8) becomes 24 in every direction, not a stretched pen.
                style.width *= LinearScale(m);
                r.Stroke(path, style, op.stroke->Transformed(m), alpha);
            }
            return;
        }
        case Op::Kind::Shape:
            // The paint takes the same matrix as the path, which keeps a gradient fixed to its
            // shape. The fill goes first so that the stroke lies on top of it.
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

// The same line format as OpReader::Report, for callers without a reader; change the two together.
// An empty where leaves its part out.
std::string DrawingError(const std::string& source, const std::string& drawing, const std::string& where,
                         const std::string& message) {
    return where.empty() ? fmt::format("{}: drawing \"{}\": {}", source, drawing, message)
                         : fmt::format("{}: drawing \"{}\": {}: {}", source, drawing, where, message);
}

// Mistakes are appended to errors, and the result may be shorter than the list, or empty when it
// is no list at all.
std::vector<Op> ReadOps(const DataValue& list, const std::string& source, const std::string& drawing,
                        std::vector<std::string>& errors) {
    OpReader reader(source, drawing, errors);
    return reader.Ops(list, "ops");
}

// out keeps its value when the paint cannot be read; the mistake is then in errors.
void ReadBackground(const DataValue& value, const std::string& source, const std::string& drawing,
                    std::vector<std::string>& errors, std::optional<Paint>& out) {
    OpReader reader(source, drawing, errors);
    DataContext context = reader.Context("background");
    ReadPaint(value, context, out);
}

// Reads size, pixels and slice into out. The table passes over "background" and "ops", which
// ReadBackground and ReadOps take from their own values.
void ReadHead(const DataValue& head, const std::string& source, const std::string& drawing,
              std::vector<std::string>& errors, DrawingHead& out) {
    OpReader reader(source, drawing, errors);
    DataContext context = reader.Context();
    kHead.Read(head, context, out);
}

// The entry to the recursive DrawOp, starting at depth 0. m takes drawing units to the
// rasteriser's coordinates, and font may be null, in which case texts draw nothing.
void Draw(const Op& op, const glm::mat3& m, float opacity, Rasteriser& r, const Font* font) {
    DrawOp(op, m, opacity, r, font);
}

}  // namespace engine::drawing
