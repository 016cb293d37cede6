#pragma once
// A text whose box grows to its lines: the height it needs at a width, at the size it is
// drawn at (the runtime's text scale included), for a ColumnLayout or ScrollView to give it.
//
//   { "type": "Text", "text": "...", "alignment": "UpperLeft" }, { "type": "TextHeightFitter" }

#include <string>

#include "engine/ui/ScrollView.h"

namespace engine {

class TextHeightFitter : public LayoutElement {
public:
    float PreferredHeight(float width) override;

private:
    std::string text_;
    float size_ = -1.0f;
    float width_ = -1.0f;
    float height_ = 0.0f;
};

}  // namespace engine
