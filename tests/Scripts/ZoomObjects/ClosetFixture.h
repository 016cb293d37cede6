/*
 * Builds the text of a game scene from JSON fragments and gives tests a fixture that loads it,
 * taps in it and reads the outcome back. Placement helpers turn an offset on the screen into a
 * world position, Tappable and Pickup turn positions into objects, ClosetObjects joins these with
 * the wiring between the components, and ClosetSceneText sets the result into the views scene.
 * ClosetTest writes the save file before it loads that text, then keeps pointers to the five room
 * components. A test starts with StartGame or StartWithClosetOpen, because the tap and query
 * helpers work on the loaded scene.
 */
#pragma once
// A game scene for the closet group: the views of the camera tests, the save store, the sound
// effects, the item bar with the catalogue and the pickup restore, and the closet with its
// code panel, its two boxes with their locks and pickups, the cushions, the second room's
// cushion and go board and its closet with its mark lock. Every tap target stands where the
// camera sees it: room objects in front of the room view, parts of a close-up in front of
// its viewpoint, each at its own place so a tap reaches only it. All back buttons lie over
// the back arrow, so only the newest can be tapped. Built from the pieces of RoomObjectScene.h.

#include <fmt/format.h>

#include <glm/glm.hpp>
#include <initializer_list>
#include <string>
#include <vector>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Gimmicks/DialNumberChanger.h"
#include "Scripts/Gimmicks/PassNumberPanel.h"
#include "Scripts/Gimmicks/PassWordPanel.h"
#include "Scripts/Gimmicks/SequencePuzzle.h"
#include "Scripts/Items/Item.h"
#include "Scripts/SaveManager/SaveData.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/ZoomObjects/BoxInMonoireLeft.h"
#include "Scripts/ZoomObjects/BoxInMonoireRight.h"
#include "Scripts/ZoomObjects/Monoire.h"
#include "Scripts/ZoomObjects/Oshiire.h"
#include "Scripts/ZoomObjects/ZabutonsInMonoire.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Files.h"
#include "engine/scene/Transform.h"
#include "tests/Scripts/Cameras/ViewsFixture.h"
#include "tests/Scripts/ZoomObjects/RoomObjectScene.h"
#include "tests/support/SceneParts.h"

namespace game::testing {

using Flag = SaveManager::GimmickFlag;
using Pos = SubCameraZoomSetter::subCameraPositions;

// A point seen from viewpoint view, dx to the right and dy up of the middle of the picture.
inline glm::vec3 SeenFrom(Pos view, float dx, float dy, float distance = 6.0f) {
    // The enum value doubles as the index into the viewpoint tables of the camera tests, so the
    // order of subCameraPositions and of those tables must stay the same.
    const int i = static_cast<int>(view);
    // The offset is turned with the viewpoint before it is added, so dx stays to the right of the
    // picture whichever way that camera faces. Added unturned, it would fit only a viewpoint that
    // looks along +z.
    return ViewpointPosition(i) + engine::Transform::EulerToQuat(ViewpointRotation(i)) * glm::vec3(dx, dy, distance);
}
// A point of the room view (the main camera faces North from MainCameraPosition); the middle
// belongs to the camera tests' probe.
inline glm::vec3 SeenInRoom(float dx, float dy) { return {7.5f + dx, 3.25f + dy, 6.0f}; }

using room::Vec;

// An object with a tap target (0.4 units a side) bound to method of the component at target.
inline std::string Tappable(const std::string& name, glm::vec3 at, const std::string& target, const std::string& method,
                            const std::string& extraComponents = "", std::optional<int> arg = std::nullopt) {
    // extraComponents holds complete component objects without a leading comma. The separator is
    // added only when there is something to separate, since a trailing comma would break the
    // component list. With arg set, the tap hands that number to method, which lets a row of
    // buttons share one handler.
    return room::ObjectAt(
        name, at,
        room::TapCollider(target, method, 0.4f, arg) + (extraComponents.empty() ? "" : ", " + extraComponents));
}

// Fixes the size at 0.4, the same as Tappable's targets, so the spacing used below holds for
// pickups as well.
inline std::string Pickup(const std::string& name, glm::vec3 at) { return room::Pickup(name, at, 0.4f); }

// The level's answers: the dango give 3142, the scroll SAKURA, behind it the suits, and the
// letter the second closet's marks.
struct ClosetAnswers {
    // The fields hold raw JSON, pasted without quotes behind "answer", so a test that replaces one
    // must supply valid JSON, with its own quotes if it is a string. Fields a test leaves alone
    // keep the value read from the level data.
    std::string monoire = room::ShippedField("Monoire", "Monoire", "answer");
    std::string boxLeft = room::ShippedField("Monoire", "BoxInMonoireLeft", "answer");
    std::string boxRight = room::ShippedField("Monoire", "BoxInMonoireRight", "answer");
    std::string oshiire = room::ShippedField("Oshiire", "Oshiire", "answer");
};

// Returns a fragment, not a whole scene: it opens with a comma and is meant to follow an object
// already in the views scene's list. The answers go in unchecked, which also lets a test load
// other ones.
inline std::string ClosetObjects(const ClosetAnswers& answers = {}) {
    // The catalogue holds just the two kinds that lie in the boxes, both with the model template
    // that ClosetSceneText adds. Another pickup in this scene needs its kind listed here too.
    const std::string records = room::CatalogueRecords({Item::Type::KeyTebunko, Item::Type::Pencil}, "ItemModel");

    // References have the form object#component. These five are used both as tap targets and in
    // the wiring, so renaming an object means changing its name here and in the literal below.
    const std::string monoire = "Monoire#Monoire";
    const std::string left = "BoxLeft#BoxInMonoireLeft";
    const std::string right = "BoxRight#BoxInMonoireRight";
    const std::string zabuton = "Zabutons#ZabutonsInMonoire";
    const std::string oshiire = "Oshiire#Oshiire";
    std::string dials;
    // The dials stand at dx -0.9, -0.3, 0.3 and 0.9. With targets 0.4 wide, a step of 0.6 leaves
    // gaps of 0.2, so a tap on one dial cannot reach its neighbour. The number i goes into the
    // object name and into the dial's references to itself, which have to agree.
    for (int i = 0; i < 4; ++i)
        dials +=
            (i ? ",\n" : "") +
            Tappable(
                fmt::format("Dial{}", i), SeenFrom(Pos::MonoireKey, -0.9f + 0.6f * static_cast<float>(i), 0.5f),
                fmt::format("Dial{}#DialNumberChanger", i), "OnClick",
                fmt::format(
                    R"({{ "type": "Text", "text": "0" }}, {{ "type": "DialNumberChanger", "numberText": "Dial{}#Text" }})",
                    i));
    std::string wheels;
    // Six wheels have to fit, so the step is 0.5: dx runs from -1.25 to 1.25 and the gaps shrink
    // to 0.1. Unlike the dials, the wheels have no component of their own to handle the tap; they
    // share the panel's OnClick and are told apart by i.
    for (int i = 0; i < 6; ++i)
        wheels +=
            (i ? ",\n" : "") + Tappable(fmt::format("Wheel{}", i),
                                        SeenFrom(Pos::Monoire_BoxLeft_Key, -1.25f + 0.5f * static_cast<float>(i), 0.5f),
                                        "WordLock#PassWordPanel", "OnClick", R"({ "type": "Text", "text": " " })", i);
    std::string suitButtons;
    std::string suitMarks;
    // Button i and mark i share dx, the mark 1.0 above its button. Only the buttons get a
    // collider; the marks are plain objects for the puzzle to work on.
    for (int i = 0; i < 4; ++i) {
        const float dx = -0.9f + 0.6f * static_cast<float>(i);
        suitButtons +=
            (i ? ",\n" : "") + Tappable(fmt::format("Suit{}", i), SeenFrom(Pos::Monoire_BoxRight_Key, dx, -0.5f), right,
                                        "OnKeyButton", "", i);
        // The marks are joined without a template argument for the comma being optional in the
        // text itself: the first placeholder is empty for i = 0 and a comma afterwards, so the
        // list neither starts nor ends with one.
        suitMarks += fmt::format(R"({}{{ "name": "SuitMark{}", "position": {} }})", i ? ", " : "", i,
                                 Vec(SeenFrom(Pos::Monoire_BoxRight_Key, dx, 0.5f)));
    }
    std::string oshiireButtons;
    std::string oshiireMarks;
    // The same offsets as for the suits, but taken from the viewpoint of the second closet's lock.
    // The index in the names OshiireMark0 to OshiireMark3 must match the "marks" list below, whose
    // order gives the marks their numbers.
    for (int i = 0; i < 4; ++i) {
        const float dx = -0.9f + 0.6f * static_cast<float>(i);
        oshiireButtons += (i ? ",\n" : "") + Tappable(fmt::format("OshiireButton{}", i),
                                                      SeenFrom(Pos::WashitsuSecond_OshiireKey, dx, -0.5f), oshiire,
                                                      "OnKeyButton", "", i);
        oshiireMarks += fmt::format(R"({}{{ "name": "OshiireMark{}", "position": {} }})", i ? ", " : "", i,
                                    Vec(SeenFrom(Pos::WashitsuSecond_OshiireKey, dx, 0.5f)));
    }

    // Doubled braces in the literal come out as single ones, while the inserted fragments are not
    // scanned again and so carry single braces already. The enable and disable wires cross over:
    // the closet gets those of both boxes and the cushions, and these three each get the pairs of
    // the other two, not their own. A fourth object in the close-up would need a pair in each of
    // those lists. Placeholders are matched by name, so the order of the arguments below is free,
    // but a missing one makes the formatting fail.
    return fmt::format(
        R"JSON(,
    {services},

    {tapMonoire},
    {{ "name": "Monoire",
       "components": [ {{ "type": "Monoire", "keyCollider": "MonoireKeyPanel#BoxCollider",
         "fusumaSurfaceCollider": "MonoireFusuma#BoxCollider", "passNumberPanel": "CodePanel#PassNumberPanel",
         "boxInMonoireLeft": "BoxLeft", "boxInMonoireRight": "BoxRight",
         "EnableClickBoxInMonoireLeft": {enLeft}, "DisableClickBoxInMonoireLeft": {disLeft},
         "EnableClickBoxInMonoireRight": {enRight}, "DisableClickBoxInMonoireRight": {disRight},
         "EnableClickZabuton": {enZabuton}, "DisableClickZabuton": {disZabuton},
         "monoireDoor": "MonoireDoorRail/Door", "buttonParent": "Canvas/BackButtons",
         "subCameraBackButton_Monoire": "@MonoireDoorBack", "subCameraBackButton_key": "@MonoireKeyBack",
         "answer": {monoireAnswer} }} ] }},
    {{ "name": "MonoireDoorRail", "position": [50, 0, 50], "children": [
        {{ "name": "Door", "position": [1.5, 2.5, -0.75], "rotation": [0, 90, 0] }} ] }},
    {keyPanel},
    {fusumaSurface},
    {{ "name": "CodePanel", "components": [ {{ "type": "PassNumberPanel",
        "dialNumbers": [ "Dial0#DialNumberChanger", "Dial1#DialNumberChanger", "Dial2#DialNumberChanger", "Dial3#DialNumberChanger" ] }} ] }},
    {dials},
    {codeEnter},

    {tapBoxLeft},
    {{ "name": "BoxLeft",
       "components": [ {{ "type": "BoxInMonoireLeft", "boxLeftKeyCollider": "BoxLeftLock#BoxCollider",
         "boxCollider": "BoxLeftTap#BoxCollider", "boxCover": "BoxLeftCover", "keyTebunko": "KeyTebunko",
         "passWordPanel": "WordLock#PassWordPanel", "BoxRightCollider": "BoxRightTap#BoxCollider",
         "EnableClickBoxInMonoireRight": {enRight}, "DisableClickBoxInMonoireRight": {disRight},
         "EnableClickZabuton": {enZabuton}, "DisableClickZabuton": {disZabuton},
         "buttonParent": "Canvas/BackButtons",
         "subCameraBackButton_Box": "@BoxLeftBack", "subCameraBackButton_Key": "@BoxLeftKeyBack",
         "answer": {boxLeftAnswer} }} ] }},
    {{ "name": "BoxLeftCover" }},
    {boxLeftLock},
    {keyTebunko},
    {{ "name": "WordLock", "components": [ {{ "type": "PassWordPanel",
        "wordTexts": [ "Wheel0#Text", "Wheel1#Text", "Wheel2#Text", "Wheel3#Text", "Wheel4#Text", "Wheel5#Text" ] }} ] }},
    {wheels},
    {wordEnter},

    {tapBoxRight},
    {{ "name": "BoxRight",
       "components": [ {{ "type": "SequencePuzzle" }},
         {{ "type": "BoxInMonoireRight", "boxRightKeyCollider": "BoxRightLock#BoxCollider",
         "boxCollider": "BoxRightTap#BoxCollider", "boxCover": "BoxRightCover", "Pencil": "Pencil",
         "marks": [ "SuitMark0", "SuitMark1", "SuitMark2", "SuitMark3" ], "sequencePuzzle": "BoxRight#SequencePuzzle",
         "boxLeftCollider": "BoxLeftTap#BoxCollider",
         "EnableClickBoxInMonoireLeft": {enLeft}, "DisableClickBoxInMonoireLeft": {disLeft},
         "EnableClickZabuton": {enZabuton}, "DisableClickZabuton": {disZabuton},
         "buttonParent": "Canvas/BackButtons",
         "subCameraBackButton_Box": "@BoxRightBack", "subCameraBackButton_Key": "@BoxRightKeyBack",
         "answer": {boxRightAnswer} }} ] }},
    {{ "name": "BoxRightCover" }},
    {boxRightLock},
    {pencil},
    {suitButtons},
    {suitMarks},

    {{ "name": "Zabutons",
       "position": {zabutonAt},
       "components": [ {{ "type": "BoxCollider", "size": [0.4, 0.4, 0.4], "onTap": {{ "target": "{zabuton}", "method": "OnClick" }} }},
         {{ "type": "ZabutonsInMonoire", "zabutonCollider": "Zabutons#BoxCollider",
           "EnableClickBoxLeft": {enLeft}, "DisableClickBoxLeft": {disLeft},
           "EnableClickBoxRight": {enRight}, "DisableClickBoxRight": {disRight} }} ] }},

    {{ "name": "WashitsuSecond", "components": [ {{ "type": "WashitsuSecond" }} ] }},
    {tapWashitsuZabuton},
    {tapGoban},
    {tapOshiire},
    {{ "name": "Oshiire",
       "components": [ {{ "type": "SequencePuzzle" }},
         {{ "type": "Oshiire", "sequencePuzzle": "Oshiire#SequencePuzzle",
           "marks": [ "OshiireMark0", "OshiireMark1", "OshiireMark2", "OshiireMark3" ],
           "keyCollider": "OshiireLock#BoxCollider", "futonCollider": "Futon#BoxCollider",
           "fusuma": "OshiireRail/Fusuma", "answer": {oshiireAnswer} }} ] }},
    {{ "name": "OshiireRail", "position": [60, 0, 60], "children": [ {{ "name": "Fusuma", "position": [0.5, 1.25, 3] }} ] }},
    {oshiireLock},
    {futon},
    {oshiireButtons},
    {oshiireMarks}
)JSON",
        fmt::arg("services", room::ItemAndSoundServices(records)),
        fmt::arg("tapMonoire", Tappable("MonoireInRoom", SeenInRoom(-1.2f, 0.0f), monoire, "OnClick")),
        fmt::arg("enLeft", room::Wire(left, "EnableClickBoxLeft")),
        fmt::arg("disLeft", room::Wire(left, "DisableClickBoxLeft")),
        fmt::arg("enRight", room::Wire(right, "EnableClickBoxRight")),
        fmt::arg("disRight", room::Wire(right, "DisableClickBoxRight")),
        fmt::arg("enZabuton", room::Wire(zabuton, "EnableClickZabuton")),
        fmt::arg("disZabuton", room::Wire(zabuton, "DisableClickZabuton")), fmt::arg("monoireAnswer", answers.monoire),
        fmt::arg("keyPanel", Tappable("MonoireKeyPanel", SeenFrom(Pos::Monoire, -1.2f, 0.8f), monoire, "OnKeyClick")),
        fmt::arg("fusumaSurface",
                 Tappable("MonoireFusuma", SeenFrom(Pos::Monoire, -1.2f, -0.8f), monoire, "OnFusumaClick")),
        fmt::arg("dials", dials),
        fmt::arg("codeEnter", Tappable("CodeEnter", SeenFrom(Pos::MonoireKey, 0.0f, -0.8f), monoire, "OnClickButton")),
        fmt::arg("tapBoxLeft", Tappable("BoxLeftTap", SeenFrom(Pos::Monoire, 1.2f, 0.8f), left, "OnBoxClick")),
        fmt::arg("boxLeftAnswer", answers.boxLeft),
        fmt::arg("boxLeftLock",
                 Tappable("BoxLeftLock", SeenFrom(Pos::Monoire_BoxLeft, 0.0f, 0.8f), left, "OnBoxKeyClick")),
        fmt::arg("keyTebunko", Pickup("KeyTebunko", SeenFrom(Pos::Monoire_BoxLeft, 0.0f, -0.8f))),
        fmt::arg("wheels", wheels),
        fmt::arg("wordEnter",
                 Tappable("WordEnter", SeenFrom(Pos::Monoire_BoxLeft_Key, 0.0f, -0.8f), left, "OnKeyButton")),
        fmt::arg("tapBoxRight", Tappable("BoxRightTap", SeenFrom(Pos::Monoire, 1.2f, -0.8f), right, "OnBoxClick")),
        fmt::arg("boxRightAnswer", answers.boxRight),
        fmt::arg("boxRightLock",
                 Tappable("BoxRightLock", SeenFrom(Pos::Monoire_BoxRight, 0.0f, 0.8f), right, "OnBoxKeyClick")),
        fmt::arg("pencil", Pickup("Pencil", SeenFrom(Pos::Monoire_BoxRight, 0.0f, -0.8f))),
        fmt::arg("suitButtons", suitButtons), fmt::arg("suitMarks", suitMarks),
        fmt::arg("zabutonAt", Vec(SeenFrom(Pos::Monoire, 0.0f, -1.3f))), fmt::arg("zabuton", zabuton),
        fmt::arg("tapWashitsuZabuton", Tappable("WashitsuZabuton", SeenInRoom(1.2f, 0.0f),
                                                "WashitsuSecond#WashitsuSecond", "OnZabutonClick")),
        fmt::arg("tapGoban",
                 Tappable("Goban", SeenInRoom(1.2f, 1.2f), "WashitsuSecond#WashitsuSecond", "OnGobanClick")),
        fmt::arg("tapOshiire", Tappable("OshiireInRoom", SeenInRoom(-1.2f, 1.2f), oshiire, "OnOshiireClick")),
        fmt::arg("oshiireAnswer", answers.oshiire),
        fmt::arg("oshiireLock", Tappable("OshiireLock", SeenFrom(Pos::WashitsuSecond_Oshiire, 0.8f, 0.0f), oshiire,
                                         "OnOshiireKeyZoomClick")),
        fmt::arg("futon",
                 Tappable("Futon", SeenFrom(Pos::WashitsuSecond_Oshiire, -0.8f, 0.0f), oshiire, "OnFutonClick")),
        fmt::arg("oshiireButtons", oshiireButtons), fmt::arg("oshiireMarks", oshiireMarks));
}

// The views scene with the closet group's objects and its back-button templates.
inline std::string ClosetSceneText(const ClosetAnswers& answers = {}) {
    // Every own back button over the back arrow, like the shared one.
    return room::WithTemplates(ViewsSceneText(ClosetObjects(answers)),
                               room::BackButtonTemplates({"MonoireDoorBack", "MonoireKeyBack", "BoxLeftBack",
                                                          "BoxLeftKeyBack", "BoxRightBack", "BoxRightKeyBack"}) +
                                   R"(,
    "ItemModel": { "name": "ItemModel" })");
}

// Base of the closet group's tests. Nothing is loaded in SetUp, so a test can choose its save
// state first; until it calls StartGame the component pointers are null.
class ClosetTest : public room::RoomObjectTest {
protected:
    // Runs ahead of the test body, and so before StartGame loads the views scene.
    void SetUp() override { RegisterZoomProbe(); }

    // A game scene started from a save file holding these flags and taken items (none: no
    // file, a new game).
    void StartGame(std::initializer_list<Flag> flags = {}, std::initializer_list<Item::Type> taken = {},
                   const ClosetAnswers& answers = {}) {
        // The file has to exist before the scene loads for the loaded game to start from it. With
        // both lists empty nothing is written and nothing is deleted: a file already there stays
        // in force, which StartWithClosetOpen relies on.
        if (flags.size() || taken.size()) WriteSave(SaveRecord(flags, taken));
        LoadSceneText("GameScene", ClosetSceneText(answers));
        // Looked up anew at each start, because the components belong to the scene just loaded and
        // pointers from an earlier one would be stale.
        monoire_ = Find("Monoire")->GetComponent<Monoire>();
        left_ = Find("BoxLeft")->GetComponent<BoxInMonoireLeft>();
        right_ = Find("BoxRight")->GetComponent<BoxInMonoireRight>();
        zabuton_ = Find("Zabutons")->GetComponent<ZabutonsInMonoire>();
        oshiire_ = Find("Oshiire")->GetComponent<Oshiire>();
        // Drops what was recorded while loading, so Effects begins with the test's own taps.
        audio_.ClearPlayed();
    }

    // The closet close-up from the room view.
    void EnterCloset() { Tap("MonoireInRoom"); }
    // A continued game with the closet unlocked, its door opened in its close-up.
    void StartWithClosetOpen(std::initializer_list<Flag> more = {}, std::initializer_list<Item::Type> taken = {}) {
        // The closet's flag is put in front of the caller's. The result is a vector, since an
        // initializer_list cannot be extended at run time, and so the flags are set in the record
        // one by one below instead of through SaveRecord.
        std::vector<Flag> flags{Flag::OpenedMonoire};
        flags.insert(flags.end(), more.begin(), more.end());
        SaveData data = SaveRecord({}, taken);
        for (Flag f : flags) data.gimmick[static_cast<std::size_t>(f)] = true;
        WriteSave(data);
        // Called without arguments on purpose: it then leaves the file just written alone. Passing
        // flags here would overwrite it.
        StartGame();
        EnterCloset();
        // The door target lies in front of the closet's viewpoint, so it can be tapped only after
        // EnterCloset.
        Tap("MonoireFusuma");
        audio_.ClearPlayed();
    }
    // Taps dial i until it shows digit.
    void SetDial(int i, int digit) {
        // The number is read again after each tap. No tap is made if the digit shows already, and
        // a digit the dial does not have ends the loop after ten taps instead of hanging the test.
        auto* dial = Find(fmt::format("Dial{}", i))->GetComponent<DialNumberChanger>();
        for (int n = 0; n < 10 && dial->number != digit; ++n) Tap(fmt::format("Dial{}", i));
    }
    // The first digit goes to Dial0, the next to Dial1: {3, 1, 4, 2} sets Dial0 to 3 and Dial3 to
    // 2. The code is only set, not submitted; that takes a tap on CodeEnter. The scene has four
    // dials, so pass at most four digits.
    void EnterCode(std::initializer_list<int> digits) {
        int i = 0;
        for (int d : digits) SetDial(i++, d);
    }
    // Turns every wheel to the letters of word.
    void SpellWord(const std::string& word) {
        // Each wheel gets at most as many taps as the panel has letters, one full turn, so a
        // letter that is not on the wheel cannot loop forever. A shorter word leaves the remaining
        // wheels as they are; a word longer than six would index past wordTexts. Submitting takes
        // a separate tap on WordEnter.
        auto* panel = Find("WordLock")->GetComponent<PassWordPanel>();
        for (std::size_t i = 0; i < word.size(); ++i)
            for (std::size_t n = 0; n < panel->words.size() && panel->wordTexts[i]->text != std::string(1, word[i]);
                 ++n)
                Tap(fmt::format("Wheel{}", i));
    }

    // Whether the close-up camera is shown at viewpoint view.
    bool AtView(Pos view) {
        // A missing or hidden camera counts as not at the view. Otherwise only the position is
        // compared, with a small tolerance for float rounding; the rotation is not looked at.
        engine::GameObject* camera = scene().FindByPath("SubRig/SubCamera");
        return camera && camera->activeInHierarchy() &&
               glm::distance(camera->transform().position(), ViewpointPosition(static_cast<int>(view))) < 1e-3f;
    }
    bool Shown(const std::string& name) {
        // Gives false for an unknown name as well as for a hidden object, so a misspelt name
        // passes a check that something is not shown.
        engine::GameObject* o = scene().FindByPath(name);
        return o && o->activeInHierarchy();
    }
    // Clip names in the order played since the last ClearPlayed. Reading does not clear them, so a
    // second call returns the earlier ones again.
    std::vector<std::string> Effects() {
        std::vector<std::string> names;
        for (const auto& p : audio_.Played()) names.push_back(p.clip);
        return names;
    }
    // Asks the running SaveManager, so it needs a loaded scene. ExpectSaveFile checks what reached
    // the disk instead.
    bool Saved(Flag flag) { return SaveManager::instance->GetGimmickFlag(flag); }
    // The save file holds exactly these flags and taken items.
    void ExpectSaveFile(std::initializer_list<Flag> flags, std::initializer_list<Item::Type> taken = {}) {
        // Compares the whole text, so one flag or item too many fails the test just like one too
        // few.
        EXPECT_EQ(ReadDataFile("SaveData.json"), SaveDataToJson(SaveRecord(flags, taken)));
    }
    // Reads the collider's own switch, not whether its object is shown, which is what the enable
    // and disable wires are tested by.
    bool Enabled(const std::string& colliderObject) {
        return Find(colliderObject)->GetComponent<engine::BoxCollider>()->enabled;
    }

    // Owned by the scene and not by the fixture: null before StartGame, replaced at the next
    // start.
    Monoire* monoire_ = nullptr;
    BoxInMonoireLeft* left_ = nullptr;
    BoxInMonoireRight* right_ = nullptr;
    ZabutonsInMonoire* zabuton_ = nullptr;
    Oshiire* oshiire_ = nullptr;
};

}  // namespace game::testing
