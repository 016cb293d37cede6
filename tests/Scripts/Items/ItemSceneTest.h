#pragma once
// The fixture of the item tests: the item scene loaded, with the usual ways of looking at it.

#include <string>
#include <vector>

#include "Scripts/Items/ItemBox.h"
#include "Scripts/Items/ItemDatabase.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/Slot/Slot.h"
#include "Scripts/ZoomPanel/ZoomPanel.h"
#include "tests/Scripts/Items/ItemScene.h"
#include "tests/support/GameTest.h"

namespace game::testing {

class ItemSceneTest : public GameTest {
protected:
    void LoadItemScene(const ItemSceneOptions& options = {}) { LoadSceneText("GameScene", ItemSceneText(options)); }
    // A later game scene: the same scene loaded again over the file this one wrote.
    void ReloadItemScene(const ItemSceneOptions& options = {}) {
        runtime_.UnloadScene();
        LoadItemScene(options);
    }
    // A new game: a blank save, then the scene again.
    void ReloadNewGame(const ItemSceneOptions& options = {}) {
        runtime_.UnloadScene();
        WriteSave(SaveData{});
        LoadItemScene(options);
    }
    void WriteSave(const SaveData& data) {
        ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, DataFile("SaveData.json"), SaveDataToJson(data)));
    }
    Slot& SlotAt(std::size_t index) { return *ItemBox::instance->slots.at(index); }
    // Each slot's item kind by name, "" for an empty slot.
    std::vector<std::string> Bar() {
        std::vector<std::string> names;
        for (const auto& slot : ItemBox::instance->slots)
            names.emplace_back(slot->IsEmpty() ? "" : Item::TypeName(slot->GetItem()->type));
        return names;
    }
    static std::vector<std::string> BarOf(std::vector<std::string> first) {
        first.resize(ItemBox::kSlotCount);
        return first;
    }
    SaveData Saved() { return SaveManager::instance->saveData; }
    void TapSlot(int index) { Tap("Slot" + std::to_string(index)); }
    std::vector<std::string> InfoSince(std::size_t first) const {
        std::vector<std::string> lines = log_.InfoTexts();
        return {lines.begin() + static_cast<long>(std::min(first, lines.size())), lines.end()};
    }
};

}  // namespace game::testing
