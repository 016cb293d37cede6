#pragma once
// The flag store of a scene: owns the save record, answers flag queries and rewrites
// SaveData.json in the private data folder at once after every change, so there is no save
// command. It reads the file in its creation step, before any start step asks for a flag.

#include <cstdint>
#include <string>
#include <string_view>

#include "Scripts/Items/Item.h"
#include "Scripts/SaveManager/SaveData.h"
#include "engine/core/EnumTable.h"
#include "engine/scene/Component.h"

namespace game {

class SaveManager : public engine::Component {
public:
    // The value is the index into SaveData::gimmick; the names are fixed as written.
#define TATAMI_GIMMICKFLAG_VALUES(X) \
    X(OpenedMonoire)                 \
    X(OpenedJibukuroLeft)            \
    X(OpenedJibukuroRight)           \
    X(OpenedBoxInMonoireLeft)        \
    X(OpenedBoxInMonoireRight)       \
    X(PouredTea)                     \
    X(PutPuzzle00)                   \
    X(PutPuzzle01)                   \
    X(PutPuzzle03)                   \
    X(PutPuzzle04)                   \
    X(OpendPuzzleBox)                \
    X(OpenedSideChestDrawer)         \
    X(OpenedJubako)                  \
    X(OpenedJubakoBottomCover)       \
    X(DugUpBonsai)                   \
    X(UnscrewedFromPicture)          \
    X(OpenedFudukueDrawer)           \
    X(DrewInSketchBook)              \
    X(OpenedTebunko)                 \
    X(OpenedPianoCoverBottom)        \
    X(OpenedOshiire)                 \
    X(OpenedShojiFacingGarden)       \
    X(OpendExitFusuma)
    ENGINE_ENUM_MEMBER_WITH_MAX(GimmickFlag, std::int32_t, TATAMI_GIMMICKFLAG_VALUES)
#undef TATAMI_GIMMICKFLAG_VALUES

    static inline SaveManager* instance = nullptr;
    static constexpr std::string_view SAVE_KEY = "SaveData.json";

    // The current record. Load and CreateNewData replace it: read it when needed rather than
    // keeping a copy across a new game.
    SaveData saveData;

    void Awake() override;
    void OnDestroy() override;

    // Blank record, the file's path to the log, then the file's content if there is a file.
    // Anything that is no save record (see SaveDataFromJson), or not a plain file (a folder,
    // a link, a pipe), is moved aside (SaveData.json.bad) first, untouched.
    void Load();
    // The private data folder joined with fileName.
    std::string ShowSavePath(std::string_view fileName) const;
    // A new game: a blank record, written over whatever the file held.
    void CreateNewData();
    bool HasSaveData() const;

    void SetAcquisitionItemFlag(Item::Type item);
    bool GetAcquisitionItemFlag(Item::Type item) const;
    void SetUsedItemFlag(Item::Type item);
    bool GetUsedItemFlag(Item::Type item) const;
    void SetGimmickFlag(GimmickFlag flag);
    bool GetGimmickFlag(GimmickFlag flag) const;

    // The enumeration name ("OpenedMonoire"); "Max" for Max, "" for values outside it.
    static std::string_view GimmickFlagName(GimmickFlag flag);
    static const std::array<std::string_view, kGimmickFlagCount>& GimmickFlagNames();

private:
    // Writes saveData to the file, replacing its content.
    void Save();
    // Save without the missing-file note; shared with CreateNewData.
    void WriteRecord();
};

static_assert(static_cast<std::size_t>(SaveManager::GimmickFlag::Max) == kGimmickFlagCount,
              "SaveData::gimmick holds one entry per GimmickFlag");

}  // namespace game
