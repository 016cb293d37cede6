#pragma once

namespace engine {

class Registry;

// Registers the user-interface pieces (canvases, rectangles, images, texts, buttons, anchors) so scene files can name
// them.
void RegisterUiComponents(Registry& registry);

}  // namespace engine
