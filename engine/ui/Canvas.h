#pragma once
// The user-interface layer: canvases laid out at the reference resolution, rect layout,
// images, texts and buttons. Canvas units have their origin at the bottom-left, y up (as
// anchored positions are written in scene data); screen and reference points elsewhere in
// the engine have their origin top-left, y down.
//
// A canvas keeps its reference width on every screen; on a taller one it grows in height
// (see Viewport.h). Its children are laid out in its safe rectangle, so an element anchored
// to the top or bottom keeps to that edge of the screen, clear of notches and the home bar,
// and one anchored to the centre stays centred. An image marked `extend` reaches on past
// its rectangle to the screen's edges (its drawing's border continues), for backgrounds
// and dimming panels; it also takes taps anywhere on the screen.
//
// Draw order is hit-test order: canvases by sortOrder (ties in creation order), and inside a
// canvas parents before children, siblings in order. A tap goes to the last drawn shown
// graphic under it that takes raycasts (and is not cut off there by a RectClip).

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EnumTable.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Viewport.h"

namespace engine {

class Scene;

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class Canvas : public Component {
public:
    glm::vec2 referenceResolution = kReferenceResolution;
    int sortOrder = 0;
    Ref<Camera> renderCamera;  // the camera the canvas is drawn through; none: over everything

    // The safe rectangle its children are laid out in, in canvas units.
    UiRect Rect() const;
    // The game's whole rectangle on the screen as it stands, in canvas units.
    UiRect ScreenRect() const;
    // Canvas units per reference unit.
    float UnitsPerReference() const { return referenceResolution.x / kReferenceResolution.x; }
    // How the game lies on the screen (the runtime's).
    Viewport viewport() const;
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Where the element lies on its canvas, with the scales of the object and its parents.
    UiRect CanvasRect() const;
    Canvas* canvas() const;
};

// Something drawn on a canvas.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
};

class Image : public Graphic {
public:
    std::string sprite;   // a named drawing; empty: a plain rectangle of the colour
    bool extend = false;  // reaches past its rectangle to the screen's edges (backgrounds)
};

#define ENGINE_TEXT_ANCHORS(X) \
    X(UpperLeft)               \
    X(UpperCenter)             \
    X(UpperRight)              \
    X(MiddleLeft)              \
    X(MiddleCenter)            \
    X(MiddleRight)             \
    X(LowerLeft)               \
    X(LowerCenter)             \
    X(LowerRight)
ENGINE_ENUM(TextAnchor, int, ENGINE_TEXT_ANCHORS)
#undef ENGINE_TEXT_ANCHORS

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;  // UTF-8; English and Japanese alike
    float fontSize = 48.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    // The size it is drawn at: fontSize times the runtime's text scale.
    float ShownFontSize() const;
};

// A rectangle that cuts off what its children draw past it, while it says so: a scroll view
// being dragged, whose blocks then cross its edges.
class RectClip : public Component {
public:
    virtual bool Clipping() const = 0;
};

// Visits the shown graphics of the scene in draw order, each with its rect and, when a
// RectClip above it is clipping, the part of the canvas it is seen in (else nullptr).
using GraphicVisitor = std::function<void(Graphic&, const UiRect& rect, const UiRect* clip, Canvas&)>;
void ForEachGraphicInDrawOrder(const Scene& scene, const GraphicVisitor& visit);
// Reference point (origin top-left, y down) -> the topmost graphic that takes raycasts.
Graphic* UiHitTest(const Scene& scene, glm::vec2 referencePoint);
// Canvas units -> reference point and back.
glm::vec2 CanvasToReference(const Canvas& canvas, glm::vec2 canvasPoint);
glm::vec2 ReferenceToCanvas(const Canvas& canvas, glm::vec2 referencePoint);

}  // namespace engine
