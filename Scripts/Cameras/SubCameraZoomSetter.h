#pragma once
// The close-up camera and its table of viewpoints, and the shared back button of nested
// close-ups. Moving to a close-up copies one viewpoint marker's world position and rotation
// onto the close-up camera, which jumps there.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/core/LifeToken.h"
#include "engine/input/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace game {

class SubCameraZoomSetter : public engine::Component {
public:
    // The close-up viewpoints; the value is the index into cameraPositions. Max counts them
    // and is a name scene data may use too.
#define TATAMI_VIEWPOINTS(X)                                         \
    X(Desk)                                                          \
    X(DeskDrawer)                                                    \
    X(Tebunko)                                                       \
    X(EnkaiTable)                                                    \
    X(Jubako)                                                        \
    X(Monoire)                                                       \
    X(MonoireKey)                                                    \
    X(JibukuroLeft)                                                  \
    X(JibukuroLeftKey)                                               \
    X(JibukuroRight)                                                 \
    X(JibukuroRightKey)                                              \
    X(Dango)                                                         \
    X(Ochaset)                                                       \
    X(Chabitsu)                                                      \
    X(Kettle) /* has a marker, but nothing moves the camera there */ \
    X(Plate_00)                                                      \
    X(Plate_01)                                                      \
    X(Plate_02)                                                      \
    X(Plate_03)                                                      \
    X(Picture)                                                       \
    X(PictureZoom)                                                   \
    X(Tokonoma)                                                      \
    X(Kakejiku)                                                      \
    X(Hishimochi_00)                                                 \
    X(Hishimochi_01)                                                 \
    X(Hishimochi_02)                                                 \
    X(Monoire_Zabuton)                                               \
    X(Monoire_BoxLeft)                                               \
    X(Monoire_BoxLeft_Key)                                           \
    X(Monoire_BoxRight)                                              \
    X(Monoire_BoxRight_Key)                                          \
    X(ExitKey)                                                       \
    X(Garden)                                                        \
    X(Zabuton_Bottom)                                                \
    X(SideChest)                                                     \
    X(SideChest_Magagine)                                            \
    X(SideChest_PuzzleBox)                                           \
    X(SideChest_DrawerKey)                                           \
    X(Endai)                                                         \
    X(Garden_Drinks)                                                 \
    X(Garden_Fan)                                                    \
    X(Garden_Strawberry)                                             \
    X(Garden_Shovel)                                                 \
    X(Tokonoma_Bonsai)                                               \
    X(Sketch)                                                        \
    X(Piano)                                                         \
    X(Piano_Kenban)                                                  \
    X(WashitsuSecond_Zabuton)                                        \
    X(WashitsuSecond_Goban)                                          \
    X(WashitsuSecond_Oshiire)                                        \
    X(WashitsuSecond_OshiireKey)                                     \
    X(WashitsuSecond_FutonInOshiire)                                 \
    X(ShojiFacingGarden_Key)                                         \
    X(ShojiFacingGarden)                                             \
    X(Fusuma_Exit)                                                   \
    X(Max)
    ENGINE_ENUM_MEMBER(subCameraPositions, int, TATAMI_VIEWPOINTS)
#undef TATAMI_VIEWPOINTS

    engine::Ref<engine::Camera> subCamera;           // scene data
    std::vector<engine::ObjectRef> cameraPositions;  // scene data: one marker per viewpoint, in order
    engine::ObjectRef buttonParent;                  // scene data: where the shared back button goes
    engine::ObjectTemplate subCameraBackButton;      // scene data
    // The shared back button while a nested close-up uses it. Its creator adds its own back
    // handler as the click listener.
    engine::ObjectRef subCameraBackButtonObj;
    // The viewpoint the close-up camera was last moved to (what a hint asks for).
    std::optional<subCameraPositions> shownPosition;

    static inline SubCameraZoomSetter* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Shows the close-up camera at viewpoint pos (a value below Max).
    void SetSubCameraPosition(subCameraPositions pos);
    // The same, for the tap that solves a lock: the camera is at pos at once, for the game and
    // its taps, but the view stays drawn from where it was for kEntryShownSeconds, so that the
    // player sees the wheel, stone or petal the solving tap put in before the opening. Without
    // the close-up in view before, the same as SetSubCameraPosition.
    void SetSubCameraPositionAfterEntry(subCameraPositions pos);
    static constexpr double kEntryShownSeconds = 0.25;
    // The same in two halves, for a solve whose camera move is made deeper down (a back
    // step): the view as it stands before the move, then, once moved, kept drawn from there.
    struct EnteredView {
        bool inView = false;
        glm::vec3 place{0.0f};
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    };
    EnteredView ViewAsEntered() const;
    void KeepDrawingEntry(const EnteredView& view);
    // How much longer the view stays drawn as the lock was entered (0 when it is not).
    double EntryShownFor();
    // Ends the drawn view of the entry after `seconds` from now, if that is sooner.
    void ShowEntryAtMost(double seconds);
    // Whether the close-up camera is shown and stands at viewpoint pos. A viewpoint
    // without a marker cannot be told apart, so it answers true.
    bool StandsAt(subCameraPositions pos) const;
    // Creates the shared back button under buttonParent, with no listener of its own. An
    // earlier one is not destroyed: create it only while none exists.
    void CreateBackButton();
    // While the shared back button is shown, the room takes taps only on the room object whose
    // tap opened that close-up (its parts, its lock, a target bound to it) and on the items
    // lying in view: the neighbours seen at the edge of the view ignore taps, so no second
    // close-up is stacked over this one. A tap on them does nothing. The engine asks this of
    // every tap on a collider.
    bool TakesTapOf(const engine::BoxCollider& collider) const;
    // For a close-up that looks into another room object's place (the garden through the open
    // shoji): root's parts take taps too, until the shared back button goes.
    void LetTapsThrough(const engine::ObjectRef& root);
    // A room object's own back button, made while the shared one is shown (the garden's, over
    // the open shoji's): while it is there, it is the newest and the bounds above are off.
    void NoteOwnBackButton(const engine::ObjectRef& button);
    // The end of a nested close-up: the camera back to the parent viewpoint inipos, the shared
    // back button destroyed.
    void ZoomBackButtonClick(subCameraPositions inipos);

    // The step of a close-up's opening that comes a moment after the tap that began it (the
    // door that slides away after its lock is solved, the lid that lifts after the key turned):
    // owner runs step after seconds, as its own delayed call. A way out of the close-ups tapped
    // before then (a back button, the back arrow, a turning arrow, the menu button) first
    // finishes every pending opening at once (FinishOpenings), so that no opening is left to
    // happen in a view the player has left: the door is open before the back closes it again.
    void OpenAfter(engine::Component& owner, double seconds, std::function<void()> step);
    // Runs every pending opening step now, in the order they were begun (and any they begin).
    void FinishOpenings();
    bool HasPendingOpenings() const { return !pendingOpenings_.empty(); }
    // For the ways out: FinishOpenings on the scene's close-up camera, if it has one.
    static void FinishOpeningsBeforeExit();

private:
    struct PendingOpening {
        engine::LifeWatch owner;
        std::shared_ptr<std::function<void()>> step;  // emptied once run
    };
    static void RunOnce(const PendingOpening& opening);
    void EndEntryShown();
    std::vector<PendingOpening> pendingOpenings_;
    // The tops of the room object whose tap made the shared back button and of what its
    // close-up looks into; empty when it was made outside a tap.
    std::vector<engine::ObjectRef> tapScope_;
    std::vector<engine::ObjectRef> newerOwnButtons_;
    engine::DelayedCallHandle entryShownEnd_;
    double entryShownUntil_ = 0.0;                // the clock's time
    std::vector<engine::ObjectRef> entryLabels_;  // the lock's digits or letters, drawn as entered
};

// The viewpoint's name as written in the log ("Piano"); "Max" for values out of range.
const char* SubCameraPositionName(SubCameraZoomSetter::subCameraPositions pos);
// Every name, in order of value (for the scene registry and tools).
const std::vector<std::string>& SubCameraPositionNames();

}  // namespace game
