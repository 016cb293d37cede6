#pragma once
// The small steps every room object takes: show or hide a part, switch a tap target, play an
// effect, move the close-up camera, read the save record, and make the shared back button.
// Each copes with a missing part or service, which scene data may leave out.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Feedback/TapFeedback.h"
#include "Scripts/Items/Item.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/input/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace game {

inline void SetShown(const engine::ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void SetColliderEnabled(const engine::Ref<engine::BoxCollider>& collider, bool enabled) {
    if (collider) collider->enabled = enabled;
}

inline void PlayEffect(AudioManager::SE se) {
    if (AudioManager::instance) AudioManager::instance->PlaySE(se);
}

// who: the room object asking, named in the error line when the scene has no close-up camera.
inline void MoveCloseUp(SubCameraZoomSetter::subCameraPositions view, const char* who) {
    if (SubCameraZoomSetter::instance)
        SubCameraZoomSetter::instance->SetSubCameraPosition(view);
    else
        engine::Log::ErrorF("{}: no SubCameraZoomSetter in the scene", who);
}

// MoveCloseUp for the tap that solves a lock: the last entry stays in view a moment
// (SubCameraZoomSetter::SetSubCameraPositionAfterEntry).
inline void MoveCloseUpAfterEntry(SubCameraZoomSetter::subCameraPositions view, const char* who) {
    if (SubCameraZoomSetter::instance)
        SubCameraZoomSetter::instance->SetSubCameraPositionAfterEntry(view);
    else
        engine::Log::ErrorF("{}: no SubCameraZoomSetter in the scene", who);
}

// The later step of an opening (see SubCameraZoomSetter::OpenAfter); without a close-up camera
// in the scene, a plain delayed call of owner.
inline void OpenAfter(engine::Component& owner, double seconds, std::function<void()> step) {
    if (SubCameraZoomSetter::instance)
        SubCameraZoomSetter::instance->OpenAfter(owner, seconds, std::move(step));
    else
        owner.Invoke(std::move(step), seconds);
}

// A solving tap's step back out of the lock's close-up (move), with the last entry kept in
// view a moment as SetSubCameraPositionAfterEntry keeps it.
inline void ShowEntryAfter(const std::function<void()>& move) {
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    const SubCameraZoomSetter::EnteredView entered = zoom ? zoom->ViewAsEntered() : SubCameraZoomSetter::EnteredView{};
    move();
    if (SubCameraZoomSetter::instance == zoom && zoom) zoom->KeepDrawingEntry(entered);
}

// A difference of Euler angles the short way round, each in (-180, 180].
inline glm::vec3 ShortTurn(glm::vec3 degrees) {
    for (int i = 0; i < 3; ++i) {
        degrees[i] = std::fmod(degrees[i], 360.0f);
        if (degrees[i] > 180.0f) degrees[i] -= 360.0f;
        if (degrees[i] <= -180.0f) degrees[i] += 360.0f;
    }
    return degrees;
}

// How a part is seen to move while its opening waits: through these places in its parent
// (and, if given, to this turn), each leg an equal share of the move.
struct OpeningMotion {
    engine::GameObject* part = nullptr;
    std::vector<glm::vec3> path;
    std::optional<glm::vec3> turnTo;
};

// The opening's step after `seconds`, as OpenAfter, with the parts seen moving meanwhile: the
// last entry stays in view for a moment, then each part is drawn easing along its path so
// that it arrives where the step then puts it (or, for a part the step hides, where it goes
// out of sight). Only the drawing moves (Transform::SetDrawnOffset): until the step the part,
// its tap target and everything the game asks of it stay where they were, so the opening's
// timing is the game's own. A way out that runs the step early ends the motion there.
inline void OpenAfterMoving(engine::Component& owner, double seconds, const std::vector<OpeningMotion>& motions,
                            std::function<void()> step) {
    if (seconds <= 0.0) {
        OpenAfter(owner, seconds, std::move(step));
        return;
    }
    constexpr double kHoldShare = 0.25;  // of the wait: the lock as it was solved
    // While the view is still drawn as the lock was entered (the solving tap moved the camera,
    // see SetSubCameraPositionAfterEntry), the parts wait for it, up to half the wait; the
    // view comes round before they move.
    constexpr double kEntryShareMax = 0.5;
    double hold = seconds * kHoldShare;
    if (SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance) {
        const double shown = zoom->EntryShownFor();
        if (shown > hold) hold = std::min(shown, seconds * kEntryShareMax);
        zoom->ShowEntryAtMost(hold);
    }
    const double move = seconds - hold;
    struct Moving {
        engine::GameObject* part;
        engine::LifeWatch alive;
        engine::Sequence slide, turn;
    };
    std::vector<Moving> moving;
    engine::TweenManager& tweens = owner.runtime().tweens();
    for (const OpeningMotion& motion : motions) {
        engine::GameObject* part = motion.part;
        if (!part || (motion.path.empty() && !motion.turnTo)) continue;
        engine::Transform* t = &part->transform();
        const glm::vec3 restPlace = t->localPosition();
        const glm::vec3 restTurn = t->localEulerAngles();
        const engine::TweenTarget offset = engine::DrawnOffsetOf(*part);
        const engine::TweenTarget turn = engine::DrawnTurnOf(*part);
        Moving m{part, part->Watch(), tweens.NewSequence(), tweens.NewSequence()};
        const double leg = motion.path.empty() ? move : move / static_cast<double>(motion.path.size());
        m.slide.SetDelay(hold);
        for (std::size_t i = 0; i < motion.path.size(); ++i)
            m.slide.Append(
                engine::MoveTo(offset, motion.path[i] - restPlace, leg,
                               i + 1 == motion.path.size() ? engine::Ease::OutQuad : engine::Ease::InOutQuad));
        if (!motion.path.empty()) m.slide.Play();
        if (motion.turnTo)
            m.turn.SetDelay(hold).Append(engine::MoveTo(turn, ShortTurn(*motion.turnTo - restTurn), move)).Play();
        moving.push_back(std::move(m));
    }
    OpenAfter(owner, seconds, [moving, step]() mutable {
        for (Moving& m : moving) {
            m.slide.Kill();
            m.turn.Kill();
            if (!m.alive.Expired()) m.part->transform().SetDrawnOffset(glm::vec3(0.0f));
        }
        step();
    });
}

inline void OpenAfterMoving(engine::Component& owner, double seconds, OpeningMotion motion,
                            std::function<void()> step) {
    OpenAfterMoving(owner, seconds, std::vector<OpeningMotion>{std::move(motion)}, std::move(step));
}

// A part the game has just put somewhere new at once (a door swung open, a picture swung
// aside) is drawn coming from where it was, eased into its new place over `seconds`. Only the
// drawing moves; the part is where the game put it from the first frame.
inline void DrawMovingFrom(engine::Component& owner, engine::GameObject* part, glm::vec3 fromPlace, glm::vec3 fromTurn,
                           double seconds) {
    if (!part || seconds <= 0.0) return;
    engine::Transform* t = &part->transform();
    const glm::vec3 place = fromPlace - t->localPosition();
    const glm::vec3 turn = ShortTurn(fromTurn - t->localEulerAngles());
    if (place == glm::vec3(0.0f) && turn == glm::vec3(0.0f)) return;
    t->SetDrawnOffset(place, turn);
    engine::TweenManager& tweens = owner.runtime().tweens();
    tweens.Play(engine::MoveTo(engine::DrawnOffsetOf(*part), glm::vec3(0.0f), seconds, engine::Ease::InOutQuad));
    tweens.Play(engine::MoveTo(engine::DrawnTurnOf(*part), glm::vec3(0.0f), seconds, engine::Ease::InOutQuad));
}

inline bool IsGimmickSolved(SaveManager::GimmickFlag flag) {
    return SaveManager::instance && SaveManager::instance->GetGimmickFlag(flag);
}

inline bool IsItemTaken(Item::Type item) {
    return SaveManager::instance && SaveManager::instance->GetAcquisitionItemFlag(item);
}

// The close-up camera's shared back button, with the room object's back handler on it.
inline void CreateSharedBackButton(SubCameraZoomSetter& zoom, std::function<void()> onClick) {
    zoom.CreateBackButton();
    if (zoom.subCameraBackButtonObj) AddBackListener(*zoom.subCameraBackButtonObj, std::move(onClick));
}

// A wrong entry on a code panel: the panel itself shakes.
inline void ShowWrongCode(engine::Component* panel) {
    if (panel) ShowWrongAnswer(&panel->gameObject());
}

}  // namespace game
