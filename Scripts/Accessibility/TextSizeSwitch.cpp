/*
 * Applies the stored text size when the component wakes and flips it on a button press. Both paths
 * set largeFlag and then call Apply, which works from that flag alone to set the text scale, lay
 * out the scroll views and change the button's sprite. Only the press writes to the settings.
 */
#include "Scripts/Accessibility/TextSizeSwitch.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/ScrollView.h"

namespace game {
namespace {

constexpr std::string_view kTextSizeKey = "TextSize";

}  // namespace

bool TextSizeSwitch::ReadLarge() const {
    // Anything but 1 (absent, 0, or what something else wrote) is the normal size.
    return runtime().services().GetSettings().GetInt(kTextSizeKey, 0) == 1;
}

void TextSizeSwitch::Awake() {
    largeFlag = ReadLarge();
    logger().InfoF("TextSize: {}", largeFlag ? "Large" : "Normal");
    Apply();
}

void TextSizeSwitch::onButtonTextSize() {
    largeFlag = !largeFlag;
    const engine::Services& services = runtime().services();
    engine::Settings& settings = services.GetSettings();
    settings.SetInt(kTextSizeKey, largeFlag ? 1 : 0);
    // The services hear of the file only when Flush reports success.
    if (settings.Flush()) services.FileWritten(settings.FilePath());
    logger().InfoF("TextSize: {}", largeFlag ? "Large" : "Normal");
    Apply();
}

void TextSizeSwitch::Apply() {
    runtime().SetTextScale(largeFlag ? kLargeScale : 1.0f);
    // Must follow the new scale, so that the scroll views are laid out for the text size now in
    // force.
    engine::LayOutScrollViews(scene());
    if (!buttonTextSize) return;
    const std::size_t index = largeFlag ? 1 : 0;
    // Large needs index 1, so a list with one sprite logs an error and keeps the old mark; the
    // scale is already applied by then.
    if (index >= resourceSprites.size()) {
        logger().ErrorF("TextSizeSwitch: resourceSprites has no mark {} ({} given)", index, resourceSprites.size());
        return;
    }
    buttonTextSize->sprite = resourceSprites[index];
}

ENGINE_REGISTRATION(TextSizeSwitch, registry) {
    registry.Register<TextSizeSwitch>("TextSizeSwitch")
        .Field("buttonTextSize", &TextSizeSwitch::buttonTextSize)
        .Field("resourceSprites", &TextSizeSwitch::resourceSprites)
        .Handler("onButtonTextSize", &TextSizeSwitch::onButtonTextSize);
}

}  // namespace game
