/*
 * Works out where anchored elements lie on their canvas, for drawing and for tap tests alike. One
 * walk climbs from a single element to the nearest canvas above it; the other goes down from each
 * canvas and hands its graphics to a visitor in draw order. Both use the same placing and scaling
 * steps, and the hit test is itself such a visitor. Nothing is cached: each call reads the scene
 * and the runtime's viewport as they stand.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Maps an element's local layout space to canvas units: p -> p * scale + offset.
struct UiMap {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
    glm::vec2 Apply(glm::vec2 p) const { return p * scale + offset; }
};

// The rectangle stays unscaled while the map gathers the scales, so children anchor to the
// parent's unscaled size and scaling is applied once, at the end.
struct Layout {
    UiRect localRect;  // in the parent's layout space
    UiMap map;         // the element's layout space -> canvas
};

// The anchors pick a span of the parent, sizeDelta is added to it, and the pivot fixes where the
// result sits. In a parent from (0, 0) to (1000, 2000), anchors and pivot at 0.5, anchoredPosition
// (0, 100) and sizeDelta (200, 100) give (400, 1050) to (600, 1150). With x anchors 0 and 1, a
// sizeDelta.x of -40 gives a width of 960.
UiRect Place(const RectTransform& rt, const UiRect& parent) {
    const glm::vec2 size = parent.size();
    const glm::vec2 anchor0 = parent.min + rt.anchorMin * size;
    const glm::vec2 anchor1 = parent.min + rt.anchorMax * size;
    const glm::vec2 rectSize = (anchor1 - anchor0) + rt.sizeDelta;
    const glm::vec2 pivotPoint = anchor0 + (anchor1 - anchor0) * rt.pivot + rt.anchoredPosition;
    const glm::vec2 min = pivotPoint - rt.pivot * rectSize;
    return {min, min + rectSize};
}

// The element's own scale works around its pivot.
UiMap Compose(const UiMap& parentMap, const RectTransform& rt, const UiRect& localRect) {
    const glm::vec2 s(rt.transform().localScale());
    // With a scale of 2 and the pivot at 100 the offset is -100, so point 100 stays put and 150
    // goes to 200.
    const glm::vec2 pivotPoint = localRect.min + rt.pivot * localRect.size();
    // local p -> pivot + (p - pivot) * s -> parentMap
    UiMap own{s, pivotPoint - pivotPoint * s};
    return {parentMap.scale * own.scale, parentMap.scale * own.offset + parentMap.offset};
}

Layout LayoutOf(const GameObject& object, Canvas*& canvasOut);

Layout LayoutOfParent(const GameObject& object, Canvas*& canvasOut) {
    const GameObject* parent = object.parent();
    // With no canvas above, the climb ends in an empty rectangle and an identity map, and
    // canvasOut keeps what the caller put in it.
    if (!parent) return {};
    if (auto* canvas = parent->GetComponent<Canvas>()) {
        canvasOut = canvas;
        return {canvas->Rect(), {}};
    }
    return LayoutOf(*parent, canvasOut);
}

Layout LayoutOf(const GameObject& object, Canvas*& canvasOut) {
    if (auto* canvas = object.GetComponent<Canvas>()) {
        canvasOut = canvas;
        return {canvas->Rect(), {}};
    }
    const Layout parent = LayoutOfParent(object, canvasOut);
    const auto* rt = object.GetComponent<RectTransform>();
    if (!rt) return parent;  // a plain object inside a canvas groups its children in place
    const UiRect local = Place(*rt, parent.localRect);
    return {local, Compose(parent.map, *rt, local)};
}

void Visit(GameObject& object, const UiRect& parentRect, const UiMap& parentMap, const UiRect* parentClip,
           Canvas& canvas, const GraphicVisitor& visit) {
    // Returning here leaves out the whole subtree, so the object's own flag is enough.
    if (!object.activeSelf()) return;
    UiRect local = parentRect;
    UiMap map = parentMap;
    if (auto* rt = object.GetComponent<RectTransform>()) {
        local = Place(*rt, parentRect);
        map = Compose(parentMap, *rt, local);
    }
    const UiRect scaled{map.Apply(local.min), map.Apply(local.max)};
    const UiRect* clip = parentClip;
    UiRect own;
    if (const auto* cut = object.GetComponent<RectClip>(); cut && cut->Clipping()) {
        // A negative scale swaps the corners, so they are put in order before they are cut. Where
        // nested clips do not overlap, min ends up past max and Contains is false for every point.
        own = {glm::min(scaled.min, scaled.max), glm::max(scaled.min, scaled.max)};
        if (parentClip) own = {glm::max(own.min, parentClip->min), glm::min(own.max, parentClip->max)};
        // This points at a local of this call, good only while the object and its children are
        // visited; a visitor that needs the rectangle later must copy it.
        clip = &own;
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* g = dynamic_cast<Graphic*>(&object.ComponentAt(i))) visit(*g, scaled, clip, canvas);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = object.Child(i);
        if (child.GetComponent<Canvas>()) continue;  // a nested canvas draws on its own
        Visit(child, local, map, clip, canvas, visit);
    }
}

}  // namespace

UiRect RectTransform::CanvasRect() const {
    Canvas* canvas = nullptr;
    const Layout layout = LayoutOfParent(gameObject(), canvas);
    const UiRect local = Place(*this, layout.localRect);
    const UiMap map = Compose(layout.map, *this, local);
    return {map.Apply(local.min), map.Apply(local.max)};
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void ForEachGraphicInDrawOrder(const Scene& scene, const GraphicVisitor& visit) {
    std::vector<Canvas*> canvases = scene.FindObjectsOfType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : canvases) {
        GameObject& root = canvas->gameObject();
        for (std::size_t i = 0; i < root.ComponentCount(); ++i)
            if (auto* g = dynamic_cast<Graphic*>(&root.ComponentAt(i))) visit(*g, canvas->Rect(), nullptr, *canvas);
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            GameObject& child = root.Child(i);
            if (child.GetComponent<Canvas>()) continue;
            Visit(child, canvas->Rect(), {}, nullptr, *canvas, visit);
        }
    }
}

float Text::ShownFontSize() const { return fontSize * gameObject().scene().runtime().textScale(); }

Viewport Canvas::viewport() const { return gameObject().scene().runtime().screen(); }

UiRect Canvas::ScreenRect() const { return {{0.0f, 0.0f}, viewport().reference * UnitsPerReference()}; }

UiRect Canvas::Rect() const {
    // The safe insets are in reference units. At k = 2, on a 1000 by 2000 reference with 50 at the
    // top and 30 at the bottom, the rectangle runs from (0, 60) to (2000, 3900).
    const Viewport v = viewport();
    const float k = UnitsPerReference();
    return {glm::vec2(v.safe.left, v.safe.bottom) * k, (v.reference - glm::vec2(v.safe.right, v.safe.top)) * k};
}

// Scales and flips y. At k = 2 and a reference height of 2000, (100, 300) becomes (50, 1850), and
// ReferenceToCanvas turns that back.
glm::vec2 CanvasToReference(const Canvas& canvas, glm::vec2 p) {
    const float k = canvas.UnitsPerReference();
    return {p.x / k, canvas.viewport().reference.y - p.y / k};
}

glm::vec2 ReferenceToCanvas(const Canvas& canvas, glm::vec2 p) {
    const float k = canvas.UnitsPerReference();
    return {p.x * k, (canvas.viewport().reference.y - p.y) * k};
}

Graphic* UiHitTest(const Scene& scene, glm::vec2 referencePoint) {
    Graphic* hit = nullptr;
    ForEachGraphicInDrawOrder(scene, [&](Graphic& g, const UiRect& rect, const UiRect* clip, Canvas& canvas) {
        if (!g.raycastTarget) return;
        // Canvases may differ in units per reference unit, so the point is converted for the
        // canvas at hand.
        const glm::vec2 point = ReferenceToCanvas(canvas, referencePoint);
        if (clip && !clip->Contains(point)) return;
        const auto* image = dynamic_cast<const Image*>(&g);
        // Each match replaces the one before, so the last drawn wins and null is left when none
        // match. An extended image skips the rectangle test but not the clip test above.
        if ((image && image->extend) || rect.Contains(point)) hit = &g;
    });
    return hit;
}

ENGINE_REGISTRATION(CanvasPieces, registry) {
    registry.Register<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("renderCamera", &Canvas::renderCamera);

    registry.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        // [x, y, width, height] around the anchor (the centre of the parent unless the
        // anchors say otherwise): the common case in one line.
        .Custom("rect", [](RectTransform& rt, const DataValue& v, LoadContext& ctx) {
            glm::vec4 r(0.0f);
            if (!detail::ReadFloats(v, ctx, &r[0], 4, 4)) return false;
            rt.anchoredPosition = {r.x, r.y};
            // This is the real width and height only while the anchors coincide; with anchors
            // apart it is added to their span.
            rt.sizeDelta = {r.z, r.w};
            return true;
        });

    registry.Register<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("extend", &Image::extend)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget);

    registry.Register<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("color", &Text::color)
        .Field("raycastTarget", &Text::raycastTarget);
}

}  // namespace engine
