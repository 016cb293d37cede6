/*
 * Steps the player into and out of a tiered box, with boxStateStack as the record of the way in.
 * OnClick looks at the top of the stack, changes what is shown and pushes the next state;
 * UndoAction pops a state and reverses what that step did, so a new step needs a case in both. The
 * second tier opens by two routes: OnKeyJubakoSecondLayerCover at the moment the code is solved,
 * and OnClick once it has been solved before. Both end by having SecondLayerVisible on the stack.
 * Start has to put ZoomedIn at the bottom before the first tap.
 */
#include "Scripts/ZoomObjects/Jubako.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Feedback/LeavingPart.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;
using View = SubCameraZoomSetter::subCameraPositions;
using SE = AudioManager::SE;
using State = Jubako::BoxState;

// An unset reference counts as hidden, so callers need no null test of their own.
bool IsShown(const engine::ObjectRef& object) { return object && object->activeSelf(); }

// The solved tier's cover, with the code as entered on it: seen a moment, then lifted off and
// set aside.
LeavingPath CoverLiftedOff(const engine::GameObject& cover) {
    // Both path points are offsets from the cover's own local position. A cover at (0, 1, 0) goes
    // through (0, 1.6, 0), straight up and clear of the tier, and then to (5, 2, 0) at the side.
    const glm::vec3 at = cover.transform().localPosition();
    const std::vector<glm::vec3> path{at + glm::vec3(0.0f, 0.6f, 0.0f), at + glm::vec3(5.0f, 1.0f, 0.0f)};
    return {0.2, 0.45, path, glm::vec3(0.0f, 0.0f, -12.0f)};
}
// The piece under it stands a little proud of the tier: it is drawn settling up from inside
// while the cover comes off, so that it never shows through the cover.
constexpr float kPieceSettle = 0.1f;
constexpr double kPieceSettleSeconds = 0.7;

}  // namespace

// Only the bare pointer is handed on, so the text behind EnumName has to be null-terminated and
// outlive this call.
const char* Jubako::BoxStateName(BoxState state) { return engine::EnumName(state, "Max").data(); }

// Calling top() on an empty std::stack is undefined behaviour, hence the test first.
Jubako::BoxState Jubako::CurrentState() const { return boxStateStack.empty() ? State::ZoomedIn : boxStateStack.top(); }

// Brings the box in line with the saved progress. Without a SaveManager the error is logged and
// the setup still runs to its end, so the stack gets its bottom entry in that case too.
void Jubako::Start() {
    if (!SaveManager::instance) logger().Error("Jubako: no SaveManager in the scene; the box starts locked");
    hasHanamiParts = IsItemTaken(Item::Type::HanamiParts02);
    if (!hasHanamiParts) SetShown(hanamiParts, false);
    isJubakoSecondLayerGimmickClear = IsGimmickSolved(Flag::OpenedJubakoBottomCover);
    // A solved lock needs no answer, so a missing panel is reported only while the lock still
    // matters. The dial handler tests the panel again before using it.
    if (!isJubakoSecondLayerGimmickClear) {
        if (passNumberPanel)
            passNumberPanel->collectAnswer = answer;
        else
            logger().Error("Jubako: no code panel (field passNumberPanel)");
    }
    // The lock stays hidden even when unsolved, because the box starts closed; the tap that lifts
    // off the first tier brings it into view.
    SetShown(jubakoSecondLayerCoverKey, false);
    boxStateStack.push(State::ZoomedIn);
    SetShown(hideFanCube, false);
    SetShown(hideStrawberryCube, false);
}

// Takes one step deeper per tap. Two separate switches can stop a tap: the flag
// isClickable_jubako, tested here, and jubakoCollider, which the steps below turn on and off.
void Jubako::OnClick() {
    if (!isClickable_jubako) return;
    logger().Info("Jubako Clicked");
    isOpenJubakoCover = IsGimmickSolved(Flag::OpenedJubako);
    // The state is read once, before the switch, since the cases push onto the stack. From rest,
    // four taps on a solved box push CoverClosed, FirstLayerVisible, SecondLayerCoverClosed and
    // SecondLayerVisible, which leaves five entries.
    const State current = CurrentState();
    logger().InfoF("currentState: {}", BoxStateName(current));
    switch (current) {
        case State::ZoomedIn:
            DisableClickHintObjects.Raise();
            MoveCloseUp(logger(), View::Jubako, "Jubako");
            SetShown(hideFanCube, true);
            SetShown(hideStrawberryCube, true);
            // The button is kept in a field so that ZoomOut can remove it when the close-up ends.
            // Its listener captures this, so the button must not be pressed after the component is
            // gone.
            subCameraBackButtonObj_Jubako =
                CreateOwnBackButton(scene(), subCameraBackButton_Jubako, buttonParent, [this] { UndoAction(); });
            boxStateStack.push(State::CoverClosed);
            logger().Info("state:ZoomedIn -> CoverClosed");
            break;
        case State::CoverClosed:
            // The key is asked for only until OpenedJubako is set. Without it the tap returns
            // before the push, the state stays CoverClosed, and the player can select the key and
            // tap again.
            if (!isOpenJubakoCover) {
                if (!HasJubakoKey()) {
                    logger().Info("state: ZoomedIn -> CoverClosed -> CoverClosed");
                    return;
                }
                PlayEffect(SE::JubakoOpen);
                if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::OpenedJubako);
                isOpenJubakoCover = true;
                // The instance needs no null test here: this line is reached only after
                // HasJubakoKey returned true, which it cannot do without an ItemBox.
                ItemBox::instance->UseSelectItem(Item::Type::KeyJubako);
            }
            SetShown(jubakoCover, false);
            boxStateStack.push(State::FirstLayerVisible);
            logger().Info("state: ZoomedIn -> CoverClosed -> FirstLayerVisible");
            break;
        case State::FirstLayerVisible:
            SetShown(jubakoFirstLayer, false);
            // Unsolved: the lock is shown and the collider is off. Solved: the lock stays hidden
            // and the collider is on, so that the next tap can take the cover off.
            SetShown(jubakoSecondLayerCoverKey, !isJubakoSecondLayerGimmickClear);
            // While the lock is unsolved the taps go to its dials, not to the box.
            SetColliderEnabled(jubakoCollider, isJubakoSecondLayerGimmickClear);
            boxStateStack.push(State::SecondLayerCoverClosed);
            logger().Info("state: ZoomedIn -> coverClosed -> FirstLayerVisible -> SecondLayerCoverClosed");
            break;
        case State::SecondLayerCoverClosed:
            if (IsShown(jubakoSecondLayerCoverKey)) {
                SetColliderEnabled(jubakoCollider, false);
                logger().Info(
                    "state: ZoomedIn -> coverClosed -> FirstLayerVisible -> SecondLayerCoverClosed -> "
                    "SecondLayerCoverClosed");
                logger().Info("jubakoSecondLayerCoverKey visible");
            } else {
                boxStateStack.push(State::SecondLayerVisible);
                SetColliderEnabled(jubakoCollider, false);
                SetShown(jubakoSecondLayerCover, false);
                // Read again rather than taken from Start, because the piece may have been picked
                // up in the meantime. If it was, the tier opens empty.
                hasHanamiParts = IsItemTaken(Item::Type::HanamiParts02);
                logger().InfoF("Has HanamiParts02?{}", TrueFalse(hasHanamiParts));
                SetShown(hanamiParts, !hasHanamiParts);
                logger().Info(
                    "state: ZoomedIn -> coverClosed -> FirstLayerVisible -> SecondLayerCoverClosed -> "
                    "SecondLayerVisible");
            }
            // Clears isClickable_jubako, so OnClick turns taps away until EnableClickJubako sets
            // it again, as UndoAction does when it closes the second tier.
            DisableClickFudzukueDrawar();
            break;
        case State::SecondLayerVisible:
        case State::Max:
            break;
    }
}

// Goes one step back. The state that is popped, not the one left on top, tells which change has to
// be reversed.
void Jubako::UndoAction() {
    logger().Info("UndoAction");
    logger().InfoF("currentState: {}", BoxStateName(CurrentState()));
    if (CurrentState() == State::ZoomedIn) {
        ZoomOut();
        return;
    }
    // Popping must leave at least one entry, because ZoomedIn is the floor that the next tap
    // starts from.
    if (boxStateStack.size() < 2) return;
    // Copied before the pop, since std::stack::pop returns nothing and ends the life of the top
    // element.
    const State popped = boxStateStack.top();
    boxStateStack.pop();
    switch (popped) {
        case State::CoverClosed:
            ZoomOut();
            logger().InfoF("SecondLayerVisible -> SecondLayerCoverClosed -> FistLayerVisible -> {} -> {}",
                           BoxStateName(popped), BoxStateName(CurrentState()));
            break;
        case State::FirstLayerVisible:
            // The lid goes back on even when it is unlocked; the next tap takes it off without the key.
            SetShown(jubakoCover, true);
            logger().InfoF("SecondLayerVisible -> SecondLayerCoverClosed -> {} -> {}", BoxStateName(popped),
                           BoxStateName(CurrentState()));
            break;
        case State::SecondLayerCoverClosed:
            // A visible lock means that the tap which led here turned the collider off for the
            // dials. It has to come back on, or the first tier could not be tapped again. With a
            // solved lock it was left on.
            if (IsShown(jubakoSecondLayerCoverKey)) {
                logger().Info("secondlayerkey inactive and jubakocollider enable");
                SetShown(jubakoSecondLayerCoverKey, false);
                SetColliderEnabled(jubakoCollider, true);
            }
            SetShown(jubakoFirstLayer, true);
            logger().InfoF("SecondLayerVisible -> {} -> {}", BoxStateName(popped), BoxStateName(CurrentState()));
            break;
        case State::SecondLayerVisible:
            // The piece is hidden whether or not it was taken; the next opening works out afresh
            // whether to show it.
            SetShown(hanamiParts, false);
            SetShown(jubakoSecondLayerCover, true);
            SetColliderEnabled(jubakoCollider, true);
            EnableClickJubako();
            logger().InfoF("{} -> {}", BoxStateName(popped), BoxStateName(CurrentState()));
            break;
        case State::ZoomedIn:
        case State::Max:
            break;
    }
}

// Puts no lid or tier back itself. UndoAction calls it with nothing but ZoomedIn left on the
// stack, when the deeper steps have already been reversed one at a time.
void Jubako::ZoomOut() {
    DestroyBackButton(subCameraBackButtonObj_Jubako);
    SetShown(hideFanCube, false);
    SetShown(hideStrawberryCube, false);
    // std::stack has no clear(), so an empty one is assigned. ZoomedIn is then pushed again, which
    // gives the same starting point as Start.
    boxStateStack = {};
    logger().InfoF("boxStateStack.Count: {}", boxStateStack.size());
    boxStateStack.push(State::ZoomedIn);
    logger().InfoF("Stack Clear and added {}", BoxStateName(CurrentState()));
    // The garden's own back button is left alone: it leads on from the garden close-up.
    MoveCloseUp(logger(), View::Garden, "Jubako");
    logger().Info("Back to Garden From Jubako");
    EnableClickHintObjects.Raise();
}

// Runs at each dial press and does nothing further until CheckClear accepts the code. It then does
// the work of the tap that opens the tier, with the cover and the piece animated.
void Jubako::OnKeyJubakoSecondLayerCover() {
    PlayEffect(SE::Button04);
    // The dials are only in view on the closed second tier of an unsolved box; should a press
    // reach them otherwise, the tier must not open a second time onto the stack.
    if (isJubakoSecondLayerGimmickClear || CurrentState() != State::SecondLayerCoverClosed) return;
    // Every dial turn checks the code (there is no enter button): no turn is a wrong answer.
    if (!passNumberPanel || !passNumberPanel->CheckClear()) return;
    if (jubakoSecondLayerCover)
        LeavingPart::Make(jubakoSecondLayerCover.Get(), CoverLiftedOff(*jubakoSecondLayerCover));
    SetShown(jubakoSecondLayerCoverKey, false);
    SetShown(jubakoSecondLayerCover, false);
    SetShown(hanamiParts, true);
    if (engine::GameObject* piece = hanamiParts.Get()) {
        const engine::Transform& at = piece->transform();
        // Only the starting pose differs from the resting one: a piece resting at local y 0.5 is
        // drawn from y 0.4 upwards over 0.7 seconds. Its own angles are passed, so it does not
        // turn.
        DrawMovingFrom(*this, piece, at.localPosition() - glm::vec3(0.0f, kPieceSettle, 0.0f), at.localEulerAngles(),
                       kPieceSettleSeconds);
    }
    PlayEffect(SE::BoxOpen);
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::OpenedJubakoBottomCover);
    // From here on, further dial presses stop at the guard above, and a later visit skips the
    // lock.
    isJubakoSecondLayerGimmickClear = true;
    // Pushed as a tap would have done, so that the back button closes the tier first. The box's
    // collider is still off from the step that showed the dials; that same back step turns it on.
    boxStateStack.push(State::SecondLayerVisible);
}

bool Jubako::HasJubakoKey() { return ItemBox::instance && ItemBox::instance->CheckSelectItem(Item::Type::KeyJubako); }

void Jubako::EnableClickJubako() { SetClickable(logger(), isClickable_jubako, "Jubako", true); }

void Jubako::DisableClickFudzukueDrawar() { SetClickable(logger(), isClickable_jubako, "Jubako", false); }

// The scene data refers to fields and handlers by these strings, so renaming one means changing
// the scene as well. The stack and the progress flags are not listed; Start and the handlers set
// them.
ENGINE_REGISTRATION(Jubako, registry) {
    registry.Register<Jubako>("Jubako")
        .Field("passNumberPanel", &Jubako::passNumberPanel)
        .Field("jubakoCover", &Jubako::jubakoCover)
        .Field("jubakoFirstLayer", &Jubako::jubakoFirstLayer)
        .Field("jubakoSecondLayerCover", &Jubako::jubakoSecondLayerCover)
        .Field("jubakoCollider", &Jubako::jubakoCollider)
        .Field("EnableClickHintObjects", &Jubako::EnableClickHintObjects)
        .Field("DisableClickHintObjects", &Jubako::DisableClickHintObjects)
        .Field("hanamiParts", &Jubako::hanamiParts)
        .Field("jubakoSecondLayerCoverKey", &Jubako::jubakoSecondLayerCoverKey)
        .Field("hideFanCube", &Jubako::hideFanCube)
        .Field("hideStrawberryCube", &Jubako::hideStrawberryCube)
        .Field("buttonParent", &Jubako::buttonParent)
        .Field("subCameraBackButton_Jubako", &Jubako::subCameraBackButton_Jubako)
        .Field("answer", &Jubako::answer)
        .Handler("OnClick", &Jubako::OnClick)
        .Handler("OnKeyJubakoSecondLayerCover", &Jubako::OnKeyJubakoSecondLayerCover)
        .Handler("UndoAction", &Jubako::UndoAction)
        .Handler("EnableClickJubako", &Jubako::EnableClickJubako)
        .Handler("DisableClickFudzukueDrawar", &Jubako::DisableClickFudzukueDrawar);
}

}  // namespace game
