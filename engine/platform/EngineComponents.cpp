/*
 * Ties the engine's component classes to the names that scene files use for them. Each Register
 * call names a class, and the calls chained to it attach its data members, custom readers and
 * callable methods. The quoted names are what scene files have to match, so changing one affects
 * existing scenes, while renaming a C++ member only needs its pointer updated here. The rendering
 * components are added to the same registry by a function of their own at the end.
 */
#include "engine/platform/EngineComponents.h"

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/PressMotion.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WorldAnchor.h"

namespace engine {

void RegisterEngineComponents(Registry& registry) {

    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("uiOnly", &Camera::uiOnly)
        .Field("backgroundColor", &Camera::backgroundColor);

    // onTap is the event that DeliverTapAtReference invokes, and a collider with `enabled` false
    // is passed over by HitTest.
    registry.Register<BoxCollider>("BoxCollider")
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size)
        .Field("enabled", &BoxCollider::enabled)
        .Field("onTap", &BoxCollider::onTap);

    // Press reads both members anew each time, so a changed value applies from the next press on.
    registry.Register<PressMotion>("PressMotion")
        .Field("offset", &PressMotion::offset)
        .Field("seconds", &PressMotion::seconds);

    registry.Register<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("renderCamera", &Canvas::renderCamera);

    // The "rect" entry at the end writes anchoredPosition and sizeDelta, the same members as two
    // of the plain fields, so where both forms are given the one applied last wins.
    registry.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        // [x, y, width, height] around the anchor (the centre of the parent unless the
        // anchors say otherwise): the common case in one line.
        .Custom("rect", [](RectTransform& rt, const DataValue& v, LoadContext& ctx) {
            // [10, 20, 300, 80] gives the anchored position (10, 20) and the size delta (300, 80).
            glm::vec4 r(0.0f);
            // Reading goes into a local vector first, so a value that fails to read leaves the
            // transform's position and size as they were.
            if (!detail::ReadFloats(v, ctx, &r[0], 4, 4)) return false;
            rt.anchoredPosition = {r.x, r.y};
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

    // "Click" names a method, not a value. It is the same method that a delivered tap calls on the
    // button it hits.
    registry.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Handler("Click", &Button::Click);

    registry.Register<WorldAnchor>("WorldAnchor")
        .Field("target", &WorldAnchor::target)
        .Field("offset", &WorldAnchor::offset)
        .Field("viewpoint", &WorldAnchor::viewpoint)
        .Field("tolerance", &WorldAnchor::tolerance);

    // The first four entries are data members; Play and Stop are methods registered under a name,
    // as Click is for Button.
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Handler("Play", &AudioSource::Play)
        .Handler("Stop", &AudioSource::Stop);

    RegisterRenderComponents(registry);
}

}  // namespace engine
