#pragma once
// What a drawing draws: its operations (shapes, texts and groups of them), read from a
// drawing's data and rasterised. DrawingLibrary keeps the drawings; this is one drawing's
// content.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Rasteriser.h"
#include "engine/render/TextLayout.h"
#include "engine/render/VectorPath.h"
#include "engine/scene/DataReader.h"

namespace engine {

class Font;

namespace drawing {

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

// A drawing's size, pixels and slices, as its data gives them.
struct DrawingHead {
    std::optional<glm::vec2> size;  // when given and positive
    bool sizeGiven = false;
    std::optional<glm::vec2> pixels;
    glm::vec4 slice{0.0f};
    bool usable = true;  // false after bad pixels or slices
};

// An error line of a drawing: "SOURCE: drawing "NAME": WHERE: MESSAGE".
std::string DrawingError(const std::string& source, const std::string& drawing, const std::string& where,
                         const std::string& message);

// Each reads a part of a drawing; mistakes go to errors as DrawingError lines. An operation
// stops at its first mistake and is left out; the others are kept.
std::vector<Op> ReadOps(const DataValue& list, const std::string& source, const std::string& drawing,
                        std::vector<std::string>& errors);
void ReadBackground(const DataValue& value, const std::string& source, const std::string& drawing,
                    std::vector<std::string>& errors, std::optional<Paint>& out);
void ReadHead(const DataValue& head, const std::string& source, const std::string& drawing,
              std::vector<std::string>& errors, DrawingHead& out);

// A 2D scaling, as the operations' transforms are built.
glm::mat3 Scale(glm::vec2 s);

// Rasterises an operation through m (drawing units to pixels).
void Draw(const Op& op, const glm::mat3& m, float opacity, Rasteriser& r, const Font* font);

}  // namespace drawing
}  // namespace engine
