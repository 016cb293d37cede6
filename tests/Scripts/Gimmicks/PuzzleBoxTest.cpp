// The puzzle box: four hanami pieces laid on its plate in close-up open its drawer with the
// exit key; the pieces and the opening are saved and come back on a reload.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Gimmicks/PuzzleBox.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/SaveManager/SaveData.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/Slot/Slot.h"
#include "engine/core/Files.h"
#include "tests/Scripts/Cameras/ViewsFixture.h"
#include "tests/Scripts/ZoomObjects/RoomObjectScene.h"
#include "tests/support/SceneParts.h"

namespace game::testing {
namespace {

using Flag = SaveManager::GimmickFlag;
using Pos = SubCameraZoomSetter::subCameraPositions;

// The side chest and its magazine, reduced to the switches the box's signals reach.
class ChestSwitches : public engine::Component {
public:
    // Both switches start on, so a test that finds one off knows that a signal from the box
    // reached it.
    bool isClickable_SideChest = true;
    bool isClickable_Magagine = true;
    // The handlers set their switch and log a line such as "SideChest Clickable? True". The
    // close-up test reads those lines to learn the order of the signals.
    void EnableClickSideChest() { SetClickable(logger(), isClickable_SideChest, "SideChest", true); }
    void DisableClickSideChest() { SetClickable(logger(), isClickable_SideChest, "SideChest", false); }
    void EnableClickMagagine() { SetClickable(logger(), isClickable_Magagine, "Magagine", true); }
    // SetUp registers this handler under the same spelling, and the box's DisableClickMagagine
    // signal is wired to that name. All of them have to change together.
    void DisableClickManagine() { SetClickable(logger(), isClickable_Magagine, "Magagine", false); }
};

// The services the box calls on (the save store, the sound effects, the item bar and its
// slots), the side chest's switches, the box with its drawer, and the plate with its pieces,
// seen from the side chest's close-up and from the box's.
std::string PuzzleBoxObjects() {
    // References have the form object path, then # and the component type. These two are the
    // targets of the tap colliders and of the box's signals.
    const std::string box = "PuzzleBox#PuzzleBox";
    const std::string chest = "SideChest#ChestSwitches";
    std::string pieces;
    std::string pieceRefs;
    // One loop builds the piece objects and the references to them, so entry i of
    // hanamiPuzzlePieces is Piece i. The separator is empty for the first piece; for i = 1 the
    // reference text is a comma, a space and "Plate/Piece1".
    for (int i = 0; i < 4; ++i) {
        pieces += fmt::format(R"({}{{ "name": "Piece{}" }})", i ? ", " : "", i);
        pieceRefs += fmt::format(R"({}"Plate/Piece{}")", i ? ", " : "", i);
    }
    // The doubled braces come out of fmt::format as single JSON braces; the single ones are filled
    // in order with the four wires and the piece references.
    const std::string puzzleBox = fmt::format(
        R"({{ "type": "PuzzleBox", "boxCollider": "PuzzleBox#BoxCollider", "plateCollider": "Plate#BoxCollider",
            "boxDrawer": "PuzzleBox/Drawer", "ExitKey": "PuzzleBox/Drawer/ExitKey", "cube": "PuzzleBox/Cube",
            "EnableClickSideChest": {}, "DisableClickSideChest": {},
            "EnableClickMagagine": {}, "DisableClickMagagine": {},
            "hanamiPuzzlePieces": [ {} ] }})",
        room::Wire(chest, "EnableClickSideChest"), room::Wire(chest, "DisableClickSideChest"),
        room::Wire(chest, "EnableClickMagagine"), room::Wire(chest, "DisableClickManagine"), pieceRefs);
    // The text starts with a comma because it continues a list of objects. The box stands in front
    // of the side chest's viewpoint and the plate in front of the box's own, so a test must be in
    // the matching close-up before it taps either of them.
    return fmt::format(
        R"JSON(,
    {{ "name": "Save", "components": [ {{ "type": "SaveManager" }} ] }},
    {{ "name": "Audio", "components": [ {{ "type": "AudioSource" }},
        {{ "type": "AudioManager", "audioSourceSE": "Audio#AudioSource", "seList": [{effects}] }} ] }},
    {{ "name": "Items", "components": [ {{ "type": "ItemBox" }} ] }},
    {{ "name": "BarCanvas", "components": [ {{ "type": "Canvas", "sortOrder": 2 }} ], "children": [
        {{ "name": "PanelItemBoxParent", "children": [ {slots} ] }} ] }},
    {{ "name": "SideChest", "components": [ {{ "type": "ChestSwitches" }} ] }},
    {box},
    {plate})JSON",
        fmt::arg("effects", EffectNamesJson()),
        fmt::arg("slots", ItemBarSlotsJson("BarCanvas/PanelItemBoxParent", 860)),
        fmt::arg("box", room::ObjectAt("PuzzleBox", InFrontOfViewpoint(static_cast<int>(Pos::SideChest), 6.0f),
                                       room::TapCollider(box, "OnClickBox", 1.0f) + ", " + puzzleBox,
                                       R"(, "children": [
         { "name": "Drawer", "position": [0, -0.1, 0], "children": [ { "name": "ExitKey" } ] },
         { "name": "Cube" } ])")),
        fmt::arg("plate",
                 room::ObjectAt("Plate", InFrontOfViewpoint(static_cast<int>(Pos::SideChest_PuzzleBox), 6.0f),
                                room::TapCollider(box, "OnClickPlate", 1.0f), R"(, "children": [ )" + pieces + " ]")));
}

// SetUp loads no scene. Each test calls StartGame itself, so that it can choose the save file the
// game starts from.
class PuzzleBoxTest : public room::RoomObjectTest {
protected:
    // The types and handler names must be registered before StartGame loads a scene text that
    // refers to them.
    void SetUp() override {
        RegisterZoomProbe(*registry_);
        (*registry_)
            .Register<ChestSwitches>("ChestSwitches")
            .Handler("EnableClickSideChest", &ChestSwitches::EnableClickSideChest)
            .Handler("DisableClickSideChest", &ChestSwitches::DisableClickSideChest)
            .Handler("EnableClickMagagine", &ChestSwitches::EnableClickMagagine)
            .Handler("DisableClickManagine", &ChestSwitches::DisableClickManagine);
    }

    // A game scene started from a save file with these flags (none: no file).
    void StartGame(std::initializer_list<Flag> flags = {}, std::initializer_list<Item::Type> taken = {}) {
        // The save file has to be there before the scene loads, because the box shows its saved
        // pieces as soon as it has started. Flags or taken items alone are enough to write one.
        if (flags.size() || taken.size()) WriteSave(SaveRecord(flags, taken));
        LoadSceneText("GameScene", ViewsSceneText(PuzzleBoxObjects()));
        box_ = scene().FindByPath("PuzzleBox")->GetComponent<PuzzleBox>();
        chest_ = scene().FindByPath("SideChest")->GetComponent<ChestSwitches>();
        // Forgets sounds from the loading, so that the tests can compare the full list of effects
        // played.
        audio_.ClearPlayed();
    }
    // Into the side chest close-up, then the box's.
    void ZoomIntoBox() {
        // The box takes a tap only while the camera is in the side chest's close-up, so this must
        // come first.
        SubCameraZoomSetter::instance->SetSubCameraPosition(Pos::SideChest);
        Tap("PuzzleBox");
    }
    // Puts a piece into the bar (as a pickup would) and selects it.
    void HoldAndSelect(Item::Type type) {
        auto item = std::make_shared<Item>();
        item->type = type;
        // A failed ASSERT leaves just this helper: the item is then not selected, but the calling
        // test goes on.
        ASSERT_TRUE(ItemBox::instance->SetItem(item));
        Select(type);
    }
    // Reads the objects in the scene and not checkPieces, so a test can hold the box's own record
    // against what is shown.
    std::vector<bool> PiecesShown() {
        std::vector<bool> shown;
        for (int i = 0; i < 4; ++i)
            shown.push_back(scene().FindByPath("Plate/Piece" + std::to_string(i))->activeSelf());
        return shown;
    }
    // Asks the running SaveManager, not the file on disk.
    bool Saved(Flag flag) { return SaveManager::instance->GetGimmickFlag(flag); }
    // The drawer starts at x = 0 and is out at x = -1.1 relative to the box, with y and z
    // unchanged. The small tolerance allows for float rounding.
    bool DrawerOut() {
        const glm::vec3 p = scene().FindByPath("PuzzleBox/Drawer")->transform().localPosition();
        return glm::distance(p, glm::vec3(-1.1f, -0.1f, 0.0f)) < 1e-5f;
    }
    bool KeyShown() { return scene().FindByPath("PuzzleBox/Drawer/ExitKey")->activeSelf(); }

    // Both pointers are null until StartGame has loaded the scene.
    PuzzleBox* box_ = nullptr;
    ChestSwitches* chest_ = nullptr;
};

TEST_F(PuzzleBoxTest, ANewGameStartsWithAnEmptyPlateAndTheDrawerShut) {
    StartGame();
    EXPECT_EQ(PiecesShown(), std::vector<bool>(4, false));
    EXPECT_EQ(box_->checkPieces, std::vector<bool>(4, false));
    // Just one of the two colliders is on at a time: the box's outside its close-up, the plate's
    // inside it.
    EXPECT_FALSE(box_->plateCollider->enabled);
    EXPECT_TRUE(box_->boxCollider->enabled);
    // The scene text leaves the cube, the key and the pieces active, so it is the box that hides
    // them at the start.
    EXPECT_FALSE(scene().FindByPath("PuzzleBox/Cube")->activeSelf());
    EXPECT_FALSE(KeyShown());
    EXPECT_FALSE(DrawerOut());
    // The flag names skip 02, so piece 2 belongs to PutPuzzle03 and piece 3 to PutPuzzle04. The
    // order of this list ties each piece to its flag.
    EXPECT_EQ(box_->gimmickFlags,
              (std::vector<Flag>{Flag::PutPuzzle00, Flag::PutPuzzle01, Flag::PutPuzzle03, Flag::PutPuzzle04}));
}

TEST_F(PuzzleBoxTest, TheCloseUpSwitchesOffTheChestAndTheMagazineUntilTheBackButton) {
    StartGame();
    engine::LogCapture zoom(logger_);
    ZoomIntoBox();
    EXPECT_TRUE(zoom.Contains("Set SubCameraPosSideChest_PuzzleBox"));
    // The colliders change places, so that taps now reach the plate and no longer the box in front
    // of it.
    EXPECT_FALSE(box_->boxCollider->enabled);
    EXPECT_TRUE(box_->plateCollider->enabled);
    EXPECT_FALSE(box_->isClickable_puzzleBox);
    EXPECT_FALSE(chest_->isClickable_SideChest);
    EXPECT_FALSE(chest_->isClickable_Magagine);
    const auto lines = zoom.InfoTexts();
    const auto chestOff = std::find(lines.begin(), lines.end(), "SideChest Clickable? False");
    ASSERT_NE(chestOff, lines.end());
    // The chest's line must not be the last one, or the next check would read past the end of the
    // list.
    ASSERT_NE(chestOff + 1, lines.end());
    EXPECT_EQ(*(chestOff + 1), "Magagine Clickable? False");
    ASSERT_TRUE(SubCameraZoomSetter::instance->subCameraBackButtonObj);

    // A tap on the box itself is ignored while it is in close-up.
    engine::LogCapture again(logger_);
    // Called directly because the box's collider is off now and a tap would not reach it. The
    // empty log shows that the call stopped at once.
    box_->OnClickBox();
    EXPECT_TRUE(again.InfoTexts().empty());

    engine::LogCapture back(logger_);
    Tap("SharedBackButton");
    EXPECT_TRUE(box_->boxCollider->enabled);
    EXPECT_FALSE(box_->plateCollider->enabled);
    EXPECT_TRUE(box_->isClickable_puzzleBox);
    EXPECT_TRUE(chest_->isClickable_SideChest);
    EXPECT_TRUE(chest_->isClickable_Magagine);
    // The exact list fixes the order of the way back: first the neighbours are switched on, then
    // the camera returns to the side chest, and the button is destroyed last.
    EXPECT_EQ(back.InfoTexts(), (std::vector<std::string>{"SideChest Clickable? True", "Magagine Clickable? True",
                                                          "subcamera", "Set SubCameraPosSideChest", "Destroy"}));
    EXPECT_FALSE(SubCameraZoomSetter::instance->subCameraBackButtonObj);
    // And the box can be looked at again.
    Tap("PuzzleBox");
    EXPECT_FALSE(box_->isClickable_puzzleBox);
}

TEST_F(PuzzleBoxTest, TheSwitchesOfTheNeighboursGateTheBox) {
    StartGame();
    engine::LogCapture switched(logger_);
    // This leaves the collider on, so the tap below still reaches the box and it is the switch
    // that turns it away.
    box_->DisableClickPuzzleBox();
    SubCameraZoomSetter::instance->SetSubCameraPosition(Pos::SideChest);
    Tap("PuzzleBox");
    EXPECT_TRUE(box_->boxCollider->enabled);  // nothing happened
    EXPECT_FALSE(SubCameraZoomSetter::instance->subCameraBackButtonObj);
    box_->EnableClickPuzzleBox();
    // The switch was thrown before the camera moved, so its line is the first in this capture.
    EXPECT_EQ(switched.InfoTexts().front(), "PuzzleBox Clickable? False");
    EXPECT_TRUE(switched.Contains("PuzzleBox Clickable? True"));
    // The camera is still in the side chest's close-up, so a tap is enough now that the switch is
    // on.
    Tap("PuzzleBox");
    EXPECT_FALSE(box_->boxCollider->enabled);
}

TEST_F(PuzzleBoxTest, TheBoxIsTakenOnlyFromTheSideChestsCloseUp) {
    StartGame();
    // Seen at the edge of another close-up (the open garden shoji's) or from the room, a tap
    // on the box would stack its close-up over the other one.
    SubCameraZoomSetter::instance->SetSubCameraPosition(Pos::ShojiFacingGarden);
    // The direct call tests the box's own check of the camera position, whether or not the box
    // could be hit from this view.
    box_->OnClickBox();
    EXPECT_TRUE(box_->isClickable_puzzleBox);
    EXPECT_FALSE(SubCameraZoomSetter::instance->subCameraBackButtonObj);
    // The refused call must leave nothing behind, so the normal way in still works afterwards.
    ZoomIntoBox();
    EXPECT_FALSE(box_->isClickable_puzzleBox);
    EXPECT_TRUE(SubCameraZoomSetter::instance->subCameraBackButtonObj);
}

TEST_F(PuzzleBoxTest, NoPieceOrAWrongItemSelectedChangesNothing) {
    StartGame();
    ZoomIntoBox();
    engine::LogCapture plate(logger_);
    // Nothing is selected yet. The tap must log that the needed item is missing and do no more.
    Tap("Plate");
    EXPECT_TRUE(plate.Contains("必要なアイテムが選択されていません"));
    HoldAndSelect(Item::Type::Pencil);
    Tap("Plate");
    const auto lines = plate.InfoTexts();
    // One line comes from the tap with nothing selected and one from the tap with the pencil, so a
    // wrong item is treated like none.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "必要なアイテムが選択されていません"), 2);
    EXPECT_EQ(PiecesShown(), std::vector<bool>(4, false));
    EXPECT_FALSE(DrawerOut());
    EXPECT_TRUE(audio_.Played().empty());
    EXPECT_NE(ItemBox::instance->GetSelectItem(), nullptr);  // the pencil stays selected
    for (Flag f : {Flag::PutPuzzle00, Flag::PutPuzzle01, Flag::PutPuzzle03, Flag::PutPuzzle04, Flag::OpendPuzzleBox})
        EXPECT_FALSE(Saved(f));
}

TEST_F(PuzzleBoxTest, FourPiecesInAnyOrderOpenTheBoxOnTheLast) {
    StartGame();
    ZoomIntoBox();
    // The three arrays run in step: at step 0 HanamiParts03 is laid, PutPuzzle04 is saved and
    // piece 3 appears. The mixed order shows that a piece finds its place by its type and not by
    // its turn.
    const Item::Type order[] = {Item::Type::HanamiParts03, Item::Type::HanamiParts00, Item::Type::HanamiParts02,
                                Item::Type::HanamiParts01};
    const Flag flags[] = {Flag::PutPuzzle04, Flag::PutPuzzle00, Flag::PutPuzzle03, Flag::PutPuzzle01};
    const int pieces[] = {3, 0, 2, 1};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        HoldAndSelect(order[step]);
        Tap("Plate");
        EXPECT_TRUE(PiecesShown()[static_cast<std::size_t>(pieces[step])]);
        EXPECT_TRUE(Saved(flags[step]));
        EXPECT_TRUE(SaveManager::instance->GetUsedItemFlag(order[step]));
        EXPECT_EQ(ItemBox::instance->GetSelectItem(), nullptr);  // the piece left the bar
        // The expected value is the comparison itself: false for steps 0 to 2 and true for step 3,
        // when the last piece opens the box.
        EXPECT_EQ(Saved(Flag::OpendPuzzleBox), step == 3);
        EXPECT_EQ(DrawerOut(), step == 3);
    }
    EXPECT_TRUE(KeyShown());
    // One effect for the whole run means that laying a piece is silent and that the box opened
    // once.
    EXPECT_EQ(EffectsPlayed(), std::vector<std::string>{"KeyOpen"});
    EXPECT_TRUE(log_.Contains("goal"));
    EXPECT_TRUE(log_.Contains("puzzleBox open"));
    // The file says the same.
    const auto file = ReadDataFile("SaveData.json");
    ASSERT_TRUE(file);
    const SaveDataReadResult read = SaveDataFromJson(*file);
    ASSERT_TRUE(read.parsed);
    // Comparing the whole record also catches a flag that was set in memory but not written to the
    // file.
    EXPECT_EQ(read.data, SaveManager::instance->saveData);
    for (Flag f : {Flag::PutPuzzle00, Flag::PutPuzzle01, Flag::PutPuzzle03, Flag::PutPuzzle04, Flag::OpendPuzzleBox})
        EXPECT_TRUE(read.data.gimmick[static_cast<std::size_t>(f)]);
}

TEST_F(PuzzleBoxTest, TheDrawerIsSeenSlidingOutWhileTheGameHasItOutAtOnce) {
    StartGame();
    ZoomIntoBox();
    for (Item::Type piece :
         {Item::Type::HanamiParts00, Item::Type::HanamiParts01, Item::Type::HanamiParts02, Item::Type::HanamiParts03}) {
        HoldAndSelect(piece);
        Tap("Plate");
    }
    // For the game the drawer is at its final place straight after the last tap. The rest of the
    // test follows only the drawn picture.
    ASSERT_TRUE(DrawerOut());
    const engine::Transform& drawer = scene().FindByPath("PuzzleBox/Drawer")->transform();
    // The drawn place is the real position plus an offset. Just after opening, x is -1.1 and an
    // offset near 1.1 brings the picture back to about 0. The reference makes each call read the
    // current values.
    const auto drawnX = [&drawer] { return drawer.localPosition().x + drawer.drawnOffset().x; };
    EXPECT_GT(drawnX(), -0.2f);  // drawn still nearly shut
    Wait(0.25);
    // After a quarter of a second the picture must be on its way, between -0.2 and -1.0.
    EXPECT_LT(drawnX(), -0.2f);
    EXPECT_GT(drawnX(), -1.0f);
    Wait(0.3);
    // By 0.55 seconds the slide is over. The offset must be exactly zero, so that the picture and
    // the game agree again.
    EXPECT_EQ(drawer.drawnOffset(), glm::vec3(0.0f));
}

TEST_F(PuzzleBoxTest, AReloadShowsTheLaidPiecesAndTheRestOpenTheBox) {
    // PutPuzzle00 belongs to piece 0 and PutPuzzle03 to piece 2, hence the first and third entries
    // below.
    StartGame({Flag::PutPuzzle00, Flag::PutPuzzle03});
    EXPECT_EQ(PiecesShown(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(box_->checkPieces, (std::vector<bool>{true, false, true, false}));
    ZoomIntoBox();
    HoldAndSelect(Item::Type::HanamiParts01);
    Tap("Plate");
    // Two loaded pieces and one new one make three, so the drawer stays shut. The fourth opens it,
    // which shows that loaded pieces count like laid ones.
    EXPECT_FALSE(DrawerOut());
    HoldAndSelect(Item::Type::HanamiParts03);
    Tap("Plate");
    EXPECT_TRUE(DrawerOut());
    EXPECT_TRUE(Saved(Flag::OpendPuzzleBox));
    EXPECT_EQ(PiecesShown(), std::vector<bool>(4, true));
}

TEST_F(PuzzleBoxTest, AnOpenedBoxComesBackShutAndOpensAgainOnAnEmptyTap) {
    StartGame({Flag::PutPuzzle00, Flag::PutPuzzle01, Flag::PutPuzzle03, Flag::PutPuzzle04, Flag::OpendPuzzleBox});
    EXPECT_EQ(PiecesShown(), std::vector<bool>(4, true));
    // The saved opening does not move the drawer on loading; of the earlier progress only the
    // pieces are shown.
    EXPECT_FALSE(DrawerOut());
    EXPECT_FALSE(KeyShown());
    ZoomIntoBox();
    engine::LogCapture plate(logger_);
    // No item is selected, but with all four pieces in place the tap opens the box instead of
    // asking for one.
    Tap("Plate");
    EXPECT_TRUE(plate.Contains("puzzleBox open"));
    EXPECT_FALSE(plate.Contains("必要なアイテムが選択されていません"));
    EXPECT_TRUE(DrawerOut());
    EXPECT_TRUE(KeyShown());
    Tap("Plate");  // every such tap opens it once more
    // Two taps on the plate give two effects, so an open drawer does not stop the opening from
    // running again.
    EXPECT_EQ(EffectsPlayed(), (std::vector<std::string>{"KeyOpen", "KeyOpen"}));
}

TEST_F(PuzzleBoxTest, AfterTheKeyIsTakenOpeningNoLongerShowsIt) {
    // The save differs from the one in the test before by Key00 alone, which is recorded as taken.
    StartGame({Flag::PutPuzzle00, Flag::PutPuzzle01, Flag::PutPuzzle03, Flag::PutPuzzle04, Flag::OpendPuzzleBox},
              {Item::Type::Key00});
    ZoomIntoBox();
    Tap("Plate");
    EXPECT_TRUE(DrawerOut());
    // The opening runs in full, with the drawer out and its sound played; just the key is left
    // hidden, so it cannot be picked up twice.
    EXPECT_FALSE(KeyShown());
    EXPECT_EQ(EffectsPlayed(), std::vector<std::string>{"KeyOpen"});
}

}  // namespace
}  // namespace game::testing
