#pragma once
// The tiered food box in the garden, taken apart tier by tier in its own close-up: the lid
// opens with the box's key, the second tier's cover carries a six-digit code lock, and under
// it lies a hanami piece. Each tap on the box goes one step deeper, each tap on its back
// button one step back; the steps are kept on a stack so that going back retraces the way
// in. The stack is not saved: every game starts with the box at rest.

#include <cstdint>
#include <stack>
#include <vector>

#include "Scripts/Gimmicks/PassNumberPanel.h"
#include "engine/core/EnumTable.h"
#include "engine/input/BoxCollider.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace game {

class Jubako : public engine::Component {
public:
    // How deep the visit is. ZoomedIn, the box seen from the garden close-up, is always the
    // bottom of the stack.
#define TATAMI_BOXSTATE_VALUES(X) \
    X(ZoomedIn)                   \
    X(CoverClosed)                \
    X(FirstLayerVisible)          \
    X(SecondLayerCoverClosed)     \
    X(SecondLayerVisible)
    ENGINE_ENUM_MEMBER_WITH_MAX(BoxState, std::int32_t, TATAMI_BOXSTATE_VALUES)
#undef TATAMI_BOXSTATE_VALUES

    engine::Ref<PassNumberPanel> passNumberPanel;  // its dials call OnKeyJubakoSecondLayerCover
    engine::ObjectRef jubakoCover;
    engine::ObjectRef jubakoFirstLayer;
    engine::ObjectRef jubakoSecondLayerCover;
    engine::Ref<engine::BoxCollider> jubakoCollider;  // calls OnClick
    engine::Signal EnableClickHintObjects;
    engine::Signal DisableClickHintObjects;
    engine::ObjectRef hanamiParts;                // the pickup of HanamiParts02 in the second tier
    engine::ObjectRef jubakoSecondLayerCoverKey;  // the lock; shown means unsolved and in view
    engine::ObjectRef hideFanCube;
    engine::ObjectRef hideStrawberryCube;
    std::stack<BoxState> boxStateStack;
    bool hasHanamiParts = false;                   // acquisition flag of HanamiParts02, read before use
    bool isOpenJubakoCover = false;                // copy of OpenedJubako, read at every tap
    bool isJubakoSecondLayerGimmickClear = false;  // copy of OpenedJubakoBottomCover
    bool isClickable_jubako = true;
    engine::ObjectRef buttonParent;
    engine::ObjectTemplate subCameraBackButton_Jubako;
    engine::ObjectRef subCameraBackButtonObj_Jubako;  // exists for the whole close-up
    // Level data: the code, one digit per dial in dial order, handed to the lock while unsolved.
    std::vector<std::int32_t> answer;

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnClick();
    void OnKeyJubakoSecondLayerCover();
    // Listener of the box's back button: one step back.
    void UndoAction();
    // Ends the close-up: back to the garden close-up, the stack at rest.
    void ZoomOut();
    bool HasJubakoKey();

    // Targets of the garden's signals EnableClickJubako / DisableClickJubako.
    void EnableClickJubako();
    void DisableClickFudzukueDrawar();

    // The top of the stack (ZoomedIn when it is empty, before the start step).
    BoxState CurrentState() const;
    // "ZoomedIn", "CoverClosed", ...; "Max" for values out of range.
    static const char* BoxStateName(BoxState state);
};

}  // namespace game
