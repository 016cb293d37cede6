#include "Scripts/Slot/Slot.h"

#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {

void Slot::Start() { HideBackImage(); }

// An image without a sprite draws a plain rectangle, so an empty slot's image is made
// transparent rather than left blank.
void Slot::Set(std::shared_ptr<Item> newItem) {
    item = std::move(newItem);
    if (!image) return;
    image->sprite = item ? item->sprite : std::string();
    image->color.w = item ? 1.0f : 0.0f;
}

void Slot::RemoveItem() {
    item.reset();
    if (image) {
        image->sprite.clear();
        image->color.w = 0.0f;
    }
    HideBackImage();
    clickCount = 0;
}

void Slot::OnSelect() {
    if (backImage) backImage->SetActive(true);
}

void Slot::HideBackImage() {
    if (backImage) backImage->SetActive(false);
}

void Slot::SetSlotClickCount(int cc) { clickCount = cc; }

int Slot::GetSlotClickCount() {
    logger().InfoF("ClickCount: {}", clickCount);
    return clickCount;
}

std::string Slot::ToString() const { return gameObject().name() + " (Slot)"; }

ENGINE_REGISTRATION(Slot, registry) {
    registry.Register<Slot>("Slot").Field("backImage", &Slot::backImage).Field("image", &Slot::image);
}

}  // namespace game
