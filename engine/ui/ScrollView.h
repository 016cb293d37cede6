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
//
// A finger drags the page (the tap router's drags, engine/input/TapRouter.h): the blocks
// follow it, held between the page's top and its end, those crossing the view's edges cut
// there (a RectClip while dragged); let go, the page settles with the block nearest the
// view's top at the top, where More and Up would have put it, and shows whole blocks again. The page is laid out again
// only when something it follows changed (the text size, the view's rectangle, the blocks' texts and sizes, the
// position), so a page at rest costs a look at its texts a frame.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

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

class ScrollView : public RectClip {
public:
    float spacing = 0.0f;
    int first = 0;         // the first block shown (at rest)
    ObjectRef upButton;    // shown while the page is not at its top
    ObjectRef downButton;  // shown while the page is not at its end

    // Laid out from the start, so a page shown by a tap is right in the frame that draws it.
    void Awake() override { Layout(); }
    void Update() override;

    // Places the blocks for the text size and position as they stand and shows those in view.
    void Layout();
    void ScrollDown();
    void ScrollUp();
    bool CanScrollDown() const { return !atEnd_; }
    bool CanScrollUp() const { return !atTop_; }

    // A drag: `distance` is how far the finger has moved up since BeginDrag, in canvas units
    // (down is negative). EndDrag lets go.
    void BeginDrag();
    void DragTo(float distance);
    void EndDrag();
    bool Dragging() const { return dragging_; }
    // Only a page that scrolls: one that fits has nothing to cut.
    bool Clipping() const override { return dragging_ && end_ > 0.0f; }
    // How far the page is scrolled: the view's top below the first block's top, in layout
    // units; 0 at the top, EndPosition() at the end.
    float Position() const { return position_; }
    float EndPosition() const { return end_; }

private:
    // What the layout follows; when it is as it was at the last layout, nothing moved.
    struct Stamp {
        float textScale = 0.0f;
        float spacing = 0.0f;
        glm::vec2 viewMin{0.0f}, viewMax{0.0f};
        int first = 0;
        bool dragging = false;
        float position = 0.0f;
        std::size_t content = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp CurrentStamp() const;
    std::vector<float> Heights() const;
    float ViewHeight() const;

    std::vector<float> heights_;  // each block's height, at the last layout
    std::vector<float> tops_;     // each block's top below the first one's, at the last layout
    int lastShown_ = -1;
    float position_ = 0.0f;
    float end_ = 0.0f;
    float dragFrom_ = 0.0f;  // the position the finger's distance counts from
    float dragDistance_ = 0.0f;
    bool dragging_ = false;
    bool atTop_ = true;
    bool atEnd_ = true;
    bool laidOut_ = false;
    Stamp stamp_;
};

class Scene;

// Lays out every scroll view of the scene, shown or hidden: after a change of text size, so
// a hidden page is right when it is shown.
void LayOutScrollViews(const Scene& scene);

// Stacks `object`'s children top-down from its top edge (in its layout space); the ones
// with a LayoutElement get its height. Returns the column's height.
float StackChildren(GameObject& object, float spacing);

}  // namespace engine
