#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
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

namespace {

// Of the blocks up to `last`, the first that begins a viewful ending with it: as many whole
// blocks before it as fit in the view with it. `last` alone when even it does not fit.
int StartOfViewfulEndingAt(const std::vector<float>& heights, int last, float spacing, float view) {
    int start = last;
    for (float used = heights[static_cast<std::size_t>(start)]; start > 0;) {
        const float next = used + spacing + heights[static_cast<std::size_t>(start - 1)];
        if (next > view) break;
        used = next;
        --start;
    }
    return start;
}

void Mix(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6U) + (seed >> 2U); }

// What the blocks' heights follow: their texts at their sizes, which of their parts are shown,
// the widths they are laid out at and the heights the scene data gave blocks that do not grow.
// Not what the layout itself writes (the blocks' places, their shown state, grown heights).
void MixContent(const GameObject& object, bool block, std::size_t& seed) {
    if (!block) Mix(seed, object.activeSelf() ? 1U : 2U);
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        Mix(seed, std::hash<float>{}(rt->sizeDelta.x));
        if (block && !object.GetComponent<LayoutElement>()) Mix(seed, std::hash<float>{}(rt->sizeDelta.y));
    }
    if (const auto* text = object.GetComponent<Text>()) {
        Mix(seed, std::hash<std::string>{}(text->text));
        Mix(seed, std::hash<float>{}(text->fontSize));
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) MixContent(object.Child(i), false, seed);
}

}  // namespace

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

float ScrollView::ViewHeight() const {
    const auto* own = gameObject().GetComponent<RectTransform>();
    return own ? own->CanvasRect().size().y + kSlack : 0.0f;
}

ScrollView::Stamp ScrollView::CurrentStamp() const {
    Stamp stamp;
    stamp.textScale = runtime().textScale();
    stamp.spacing = spacing;
    if (const auto* own = gameObject().GetComponent<RectTransform>()) {
        const UiRect rect = own->CanvasRect();
        stamp.viewMin = rect.min;
        stamp.viewMax = rect.max;
    }
    stamp.first = first;
    stamp.dragging = dragging_;
    stamp.position = dragging_ ? dragFrom_ + dragDistance_ : 0.0f;
    const GameObject& object = gameObject();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) MixContent(object.Child(i), true, stamp.content);
    return stamp;
}

void ScrollView::Update() {
    if (!laidOut_ || CurrentStamp() != stamp_) Layout();
}

void ScrollView::Layout() {
    if (!gameObject().GetComponent<RectTransform>()) return;
    const float view = ViewHeight();
    const std::vector<float> heights = Heights();
    const int count = static_cast<int>(heights.size());
    tops_.assign(heights.size(), 0.0f);
    for (std::size_t i = 1; i < heights.size(); ++i) tops_[i] = tops_[i - 1] + heights[i - 1] + spacing;
    // The last start that still fills the view, so a larger text size never leaves the
    // view scrolled past its end.
    const int lastStart = count > 0 ? StartOfViewfulEndingAt(heights, count - 1, spacing, view) : 0;
    first = std::clamp(first, 0, lastStart);
    end_ = count > 0 ? tops_[static_cast<std::size_t>(lastStart)] : 0.0f;

    if (dragging_) {
        // Held at both ends; the finger's distance counts on from where the page was held, so
        // turning back moves it at once.
        const float wanted = dragFrom_ + dragDistance_;
        position_ = std::clamp(wanted, 0.0f, end_);
        dragFrom_ += position_ - wanted;
    } else {
        position_ = count > 0 ? tops_[static_cast<std::size_t>(first)] : 0.0f;
    }

    GameObject& object = gameObject();
    lastShown_ = first - 1;
    float top = 0.0f;
    bool full = false;
    for (int i = 0; i < count; ++i) {
        GameObject& child = object.Child(static_cast<std::size_t>(i));
        const float height = heights[static_cast<std::size_t>(i)];
        bool shown = false;
        if (dragging_) {
            // Where the finger put it, if any of it is in view (the view cuts it off).
            top = tops_[static_cast<std::size_t>(i)] - position_;
            shown = top < view && top + height > 0.0f;
        } else {
            // The first block shows even when it alone is taller than the view: better cut
            // than nothing at all.
            shown = i >= first && !full && (i == first || top + spacing + height <= view);
            if (shown && i > first) top += spacing;
            if (!shown && i > first) full = true;
        }
        if (shown) {
            if (auto* rt = child.GetComponent<RectTransform>()) PlaceFromTop(*rt, top, height);
            if (!dragging_) top += height;
            lastShown_ = i;
        } else if (auto* rt = child.GetComponent<RectTransform>()) {
            // Hidden, it still holds its text's height, so its box always fits what it says.
            rt->sizeDelta.y = height;
        }
        if (child.activeSelf() != shown) child.SetActive(shown);
    }
    heights_ = heights;
    atTop_ = dragging_ ? position_ <= 0.0f : first == 0;
    atEnd_ = dragging_ ? position_ >= end_ : lastShown_ + 1 >= count;
    if (upButton && upButton->activeSelf() != CanScrollUp()) upButton->SetActive(CanScrollUp());
    if (downButton && downButton->activeSelf() != CanScrollDown()) downButton->SetActive(CanScrollDown());
    stamp_ = CurrentStamp();
    laidOut_ = true;
}

void LayOutScrollViews(const Scene& scene) {
    for (ScrollView* view : scene.FindObjectsOfType<ScrollView>(true)) view->Layout();
}

void ScrollView::ScrollDown() {
    dragging_ = false;
    Layout();
    if (CanScrollDown()) first = lastShown_ + 1;
    Layout();
}

void ScrollView::ScrollUp() {
    dragging_ = false;
    Layout();
    if (first <= 0) return;
    // Back by a viewful: the blocks just above the first one, as many as fit.
    first = StartOfViewfulEndingAt(heights_, first - 1, spacing, ViewHeight());
    Layout();
}

void ScrollView::BeginDrag() {
    Layout();
    dragging_ = true;
    dragFrom_ = position_;
    dragDistance_ = 0.0f;
    Layout();
}

void ScrollView::DragTo(float distance) {
    if (!dragging_) return;
    dragDistance_ = distance;
    Layout();
}

void ScrollView::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    // The page settles on the block nearest the view's top (never past the last viewful:
    // the layout holds `first` there).
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < tops_.size(); ++i)
        if (std::abs(tops_[i] - position_) < std::abs(tops_[nearest] - position_)) nearest = i;
    first = static_cast<int>(nearest);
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
