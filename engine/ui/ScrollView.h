#pragma once
// Blocks of text that grow with what they say, and a view that shows as many of them as fit.
//
// A LayoutElement knows the height it needs at a width (a text at the size it is drawn at,
// see TextHeightFitter). A ColumnLayout stacks those of its children top-down from its own
// top, each keeping its authored width and x, and needs their sum; children without one (a
// numbered badge) stay where the scene data put them, so anchor them to the column's top.
// A ScrollView stacks its children the same way inside its own rectangle and shows only
// those that fit whole, from `first` on: ScrollDown and ScrollUp turn a viewful at a time,
// and its two buttons show only while there is more that way. With large text a page that
// fitted becomes one that scrolls; nothing is ever drawn past the view's edge.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

class LayoutElement : public Component {
public:
    // In the parent's layout units.
    virtual float PreferredHeight(float width) = 0;
};

class ColumnLayout : public LayoutElement {
public:
    float spacing = 0.0f;

    float PreferredHeight(float width) override;
};

class ScrollView : public Component {
public:
    float spacing = 0.0f;
    int first = 0;         // the first block shown
    ObjectRef upButton;    // shown while blocks above are hidden
    ObjectRef downButton;  // shown while blocks below are hidden

    // Laid out from the start, so a page shown by a tap is right in the frame that draws it.
    void Awake() override { Layout(); }
    void Update() override { Layout(); }

    // Places the blocks for the text size as it stands and shows those in view.
    void Layout();
    void ScrollDown();
    void ScrollUp();
    bool CanScrollDown() const { return lastShown_ + 1 < count_; }
    bool CanScrollUp() const { return first > 0; }

private:
    std::vector<float> Heights() const;

    int lastShown_ = -1;
    int count_ = 0;
};

class Scene;

// Lays out every scroll view of the scene, shown or hidden: after a change of text size, so
// a hidden page is right when it is shown.
void LayOutScrollViews(const Scene& scene);

// Stacks `object`'s children top-down from its top edge (in its layout space); the ones
// with a LayoutElement get its height. Returns the column's height.
float StackChildren(GameObject& object, float spacing);

}  // namespace engine
