#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Rounding in a text's measure must not push a block that fits out of view.
constexpr float kSlack = 0.5f;

float WidthOf(const RectTransform& rt) { return rt.CanvasRect().size().x; }

// Puts the element's top edge `top` below its parent's top, `height` tall.
void PlaceFromTop(RectTransform& rt, float top, float height) {
    rt.anchorMin.y = rt.anchorMax.y = 1.0f;
    rt.pivot.y = 1.0f;
    rt.anchoredPosition.y = -top;
    rt.sizeDelta.y = height;
}

// The block's height: what its LayoutElement needs, else what the scene data gave it.
float MeasureBlock(GameObject& block, RectTransform& rt) {
    auto* element = block.GetComponent<LayoutElement>();
    return element ? element->PreferredHeight(WidthOf(rt)) : rt.sizeDelta.y;
}

}  // namespace

float StackChildren(GameObject& object, float spacing) {
    float top = 0.0f;
    bool any = false;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = object.Child(i);
        auto* rt = child.GetComponent<RectTransform>();
        if (!child.activeSelf() || !rt || !child.GetComponent<LayoutElement>()) continue;
        if (any) top += spacing;
        const float height = MeasureBlock(child, *rt);
        PlaceFromTop(*rt, top, height);
        top += height;
        any = true;
    }
    return top;
}

float ColumnLayout::PreferredHeight(float /*width*/) { return StackChildren(gameObject(), spacing); }

std::vector<float> ScrollView::Heights() const {
    std::vector<float> heights;
    GameObject& object = gameObject();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = object.Child(i);
        auto* rt = child.GetComponent<RectTransform>();
        heights.push_back(rt ? MeasureBlock(child, *rt) : 0.0f);
    }
    return heights;
}

void ScrollView::Layout() {
    const auto* own = gameObject().GetComponent<RectTransform>();
    if (!own) return;
    const float view = own->CanvasRect().size().y + kSlack;
    const std::vector<float> heights = Heights();
    count_ = static_cast<int>(heights.size());
    // The last start that still fills the view, so a larger text size never leaves the
    // view scrolled past its end.
    int lastStart = count_ - 1;
    for (float used = count_ > 0 ? heights.back() : 0.0f; lastStart > 0;) {
        const float next = used + spacing + heights[static_cast<std::size_t>(lastStart - 1)];
        if (next > view) break;
        used = next;
        --lastStart;
    }
    first = std::clamp(first, 0, std::max(lastStart, 0));

    GameObject& object = gameObject();
    float top = 0.0f;
    lastShown_ = first - 1;
    bool full = false;
    for (int i = 0; i < count_; ++i) {
        GameObject& child = object.Child(static_cast<std::size_t>(i));
        const float height = heights[static_cast<std::size_t>(i)];
        // The first block shows even when it alone is taller than the view: better cut than
        // nothing at all.
        const bool shown = i >= first && !full && (i == first || top + spacing + height <= view);
        if (shown) {
            if (i > first) top += spacing;
            if (auto* rt = child.GetComponent<RectTransform>()) PlaceFromTop(*rt, top, height);
            top += height;
            lastShown_ = i;
        } else {
            if (i > first) full = true;
            // Hidden, it still holds its text's height, so its box always fits what it says.
            if (auto* rt = child.GetComponent<RectTransform>()) rt->sizeDelta.y = height;
        }
        if (child.activeSelf() != shown) child.SetActive(shown);
    }
    if (upButton && upButton->activeSelf() != CanScrollUp()) upButton->SetActive(CanScrollUp());
    if (downButton && downButton->activeSelf() != CanScrollDown()) downButton->SetActive(CanScrollDown());
}

void LayOutScrollViews(const Scene& scene) {
    for (ScrollView* view : scene.FindObjectsOfType<ScrollView>(true)) view->Layout();
}

void ScrollView::ScrollDown() {
    Layout();
    if (CanScrollDown()) first = lastShown_ + 1;
    Layout();
}

void ScrollView::ScrollUp() {
    Layout();
    const auto* own = gameObject().GetComponent<RectTransform>();
    if (!own || first <= 0) return;
    const float view = own->CanvasRect().size().y + kSlack;
    const std::vector<float> heights = Heights();
    // Back by a viewful: the blocks just above the first one, as many as fit.
    int start = first - 1;
    for (float used = heights[static_cast<std::size_t>(start)]; start > 0;) {
        const float next = used + spacing + heights[static_cast<std::size_t>(start - 1)];
        if (next > view) break;
        used = next;
        --start;
    }
    first = start;
    Layout();
}

ENGINE_REGISTRATION(ScrollView, registry) {
    registry.Register<ColumnLayout>("ColumnLayout").Field("spacing", &ColumnLayout::spacing);

    registry.Register<ScrollView>("ScrollView")
        .Field("spacing", &ScrollView::spacing)
        .Field("first", &ScrollView::first)
        .Field("upButton", &ScrollView::upButton)
        .Field("downButton", &ScrollView::downButton)
        .Handler("ScrollDown", &ScrollView::ScrollDown)
        .Handler("ScrollUp", &ScrollView::ScrollUp);
}

}  // namespace engine
