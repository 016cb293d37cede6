/*
 * Measures the Text on the same object by laying out its lines at a given width, and remembers the
 * last result.
 */
#include "engine/render/TextHeightFitter.h"

#include <memory>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Services.h"
#include "engine/ui/Canvas.h"

namespace engine {

float TextHeightFitter::PreferredHeight(float width) {
    const auto* text = gameObject().GetComponent<Text>();
    if (!text) return 0.0f;
    const float size = text->ShownFontSize();
    // Text, size and width together are the key of the one remembered height. The early returns
    // store nothing, so a missing font is not remembered as a height of 0.
    if (text->text == text_ && size == size_ && width == width_) return height_;
    // The font the content draws with, as the renderer's.
    Content* content = runtime().services().content;
    const std::shared_ptr<const Font> font = content ? content->font() : nullptr;
    if (!font) return 0.0f;  // nothing is drawn without a font either
    TextStyle style;
    style.size = size * kTextSizeMargin;
    style.anchor = TextAnchor::UpperLeft;
    // An upper anchor never reads the box's height, so 0 will do; a width of 0 or less turns
    // wrapping off.
    const TextLayout layout = LayoutText(*font, text->text, {width, 0.0f}, style);
    text_ = text->text;
    size_ = size;
    width_ = width;
    height_ = layout.lineHeight * static_cast<float>(layout.lines.size());
    return height_;
}

ENGINE_REGISTRATION(TextHeightFitter, registry) { registry.Register<TextHeightFitter>("TextHeightFitter"); }

}  // namespace engine
