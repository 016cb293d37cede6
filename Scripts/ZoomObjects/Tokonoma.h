#pragma once
// The alcove and the three things in it: a bonsai whose soil the shovel digs up to uncover a
// hanami piece, a stand of three hishimochi that are each looked at closely, and a hanging
// scroll that is looked at and rolled up to show what is behind it. The three parts switch
// each other off through their clickable flags while one of them is in close-up.

#include <cstdint>
#include <stack>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/input/BoxCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Tokonoma : public engine::Component {
public:
    // The scroll's steps; ZoomedIn, the scroll seen in the alcove close-up, is the bottom of
    // the stack.
#define TATAMI_KAKEJIKUSTATE_VALUES(X) X(ZoomedIn) X(KakejikuOpen) X(KakejikuClose)
    ENGINE_ENUM_MEMBER_WITH_MAX(KakejikuState, std::int32_t, TATAMI_KAKEJIKUSTATE_VALUES)
#undef TATAMI_KAKEJIKUSTATE_VALUES

    engine::ObjectRef kakejikuOpen;
    engine::ObjectRef kakejikuClose;
    engine::Ref<engine::BoxCollider> bonsaiCollider;                    // calls OnBonsaiClick
    std::vector<engine::Ref<engine::BoxCollider>> hishimochiColliders;  // call OnHishimochiClick(0, 1, 2)
    engine::Ref<engine::BoxCollider> kakejikuCollider;                  // calls OnKakejikuClick
    engine::Ref<engine::BoxCollider> bonsaiSoilCollider;                // calls OnBonsaiSoilClick
    engine::ObjectRef hanamiParts_01;                                   // the pickup buried in the bonsai pot
    engine::ObjectRef panel;   // overlay of the bonsai and hishimochi close-ups
    bool dugUpBonsai = false;  // copy of DugUpBonsai
    bool isClickable_Kakejiku = true;
    bool isClickable_Bonsai = true;
    bool isClickable_Hishimochi = true;
    std::stack<KakejikuState> kakejikuStateStack;

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnTokonomaClick();
    void OnBonsaiClick();
    void OnBonsaiSoilClick();
    void OnHishimochiClick(int pos);
    void OnKakejikuClick();
    // Listeners of the shared back button.
    void HishimochiZoomBackButton();
    void KakejikuZoomBackButton();

    // The dig: the sound, then 0.2 s later the piece shows.
    void DigUP();

    // The top of the scroll's stack (ZoomedIn when it is empty, before the start step).
    KakejikuState CurrentState() const;
    // "ZoomedIn", "KakejikuOpen", "KakejikuClose"; "Max" for values out of range.
    static const char* KakejikuStateName(KakejikuState state);

private:
    void ZoomBonsaiBackButtonClick();
    // The three flag lines, scroll, bonsai, hishimochi, each with its flag's current value.
    void LogClickableFlags() const;
};

}  // namespace game
