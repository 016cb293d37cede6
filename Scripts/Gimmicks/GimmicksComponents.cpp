/*
 * Registers the gimmick panels and puzzles under the names by which scene data fills their fields
 * and binds their handlers. Most members go through the generic field reader; the picture panel's
 * list of bools has a reader of its own, which reports bad data through the load context. State
 * that a class works out at run time is left unregistered.
 */
#include "Scripts/Gimmicks/DialNumberChanger.h"
#include "Scripts/Gimmicks/PassNumberPanel.h"
#include "Scripts/Gimmicks/PassWordPanel.h"
#include "Scripts/Gimmicks/PictureMatchingPanel.h"
#include "Scripts/Gimmicks/PuzzleBox.h"
#include "Scripts/Gimmicks/SequencePuzzle.h"
#include "Scripts/Gimmicks/SpriteMatchPanel.h"
#include "engine/scene/Registry.h"

namespace game {
namespace {

// std::vector<bool> packs its bits, so the generic list reader cannot hand out a bool& per
// element: read the list through a plain array of bools.
bool ReadBoolList(std::vector<bool>& out, const engine::DataValue& v, engine::LoadContext& ctx) {
    std::vector<char> read;
    // Anything but a list leaves out as it was and fails the read.
    if (!v.IsArray()) {
        ctx.Error("expected a list of true/false, found " + v.Describe());
        return false;
    }
    bool ok = true;
    for (const engine::DataValue& element : v.AsArray()) {
        bool b = false;
        // Read stands before && ok so that it runs for each element even after one has failed. The
        // other way round, the first bad element would stop the reading of all later ones.
        ok = engine::FieldReader<bool>::Read(element, ctx, b) && ok;
        // An element is added even when its read failed, so later ones keep their positions: three
        // elements with a bad second still give three entries, and the result is false.
        read.push_back(b ? 1 : 0);
    }
    out.assign(read.begin(), read.end());
    return ok;
}

}  // namespace

// The strings are the contract with the scene files, so they must keep their exact spelling, odd
// ones such as collcctAnswers included. Renaming a member in C++ is harmless as long as its string
// stays.
void RegisterGimmicksComponents(engine::Registry& registry) {
    registry.Register<DialNumberChanger>("DialNumberChanger")
        .Field("numberText", &DialNumberChanger::numberText)
        .Field("number", &DialNumberChanger::number)
        .Handler("OnClick", &DialNumberChanger::OnClick);

    // The answers are level data that the owning room objects set in their start steps;
    // the fields are open to scene data as well.
    registry.Register<PassNumberPanel>("PassNumberPanel")
        .Field("collectAnswer", &PassNumberPanel::collectAnswer)
        .Field("dialNumbers", &PassNumberPanel::dialNumbers);

    // OnClick takes the wheel's position, so one handler serves all wheels, each binding passing
    // its own index.
    registry.Register<PassWordPanel>("PassWordPanel")
        .Field("wordTexts", &PassWordPanel::wordTexts)
        .Field("numbers", &PassWordPanel::numbers)
        .Field("collectAnswers", &PassWordPanel::collectAnswers)
        .Field("words", &PassWordPanel::words)
        .Handler("OnClick", &PassWordPanel::OnClick);

    // The answer is read by position, entry i belonging to pictures[i], which is why ReadBoolList
    // must not drop entries.
    registry.Register<PictureMatchingPanel>("PictureMatchingPanel")
        .Custom("collectAnswer", [](PictureMatchingPanel& p, const engine::DataValue& v,
                                    engine::LoadContext& ctx) { return ReadBoolList(p.collectAnswer, v, ctx); })
        .Field("pictures", &PictureMatchingPanel::pictures)
        .Handler("ChangeActive", &PictureMatchingPanel::ChangeActive);

    registry.Register<SpriteMatchPanel>("SpriteMatchPanel")
        .Field("collcctAnswers", &SpriteMatchPanel::collcctAnswers)
        .Field("numbers", &SpriteMatchPanel::numbers)
        .Field("spriteRenderers", &SpriteMatchPanel::spriteRenderers)
        .Field("targetRenderers", &SpriteMatchPanel::targetRenderers)
        .Handler("OnClick", &SpriteMatchPanel::OnClick);

    // Press and CheckClear are no handlers here: they return a result that the owner has to act
    // on, whereas OnClick and ResetInput return nothing.
    registry.Register<SequencePuzzle>("SequencePuzzle")
        .Field("userInputs", &SequencePuzzle::userInputs)
        .Field("collectAnswer", &SequencePuzzle::collectAnswer)
        .Field("numberOfUserInputs", &SequencePuzzle::numberOfUserInputs)
        .Field("face", &SequencePuzzle::face)
        .Field("progressDots", &SequencePuzzle::progressDots)
        .Handler("OnClick", &SequencePuzzle::OnClick)
        .Handler("ResetInput", &SequencePuzzle::ResetInput);

    // The piece flags, the laid pieces and the clickable state are left out. The class itself
    // lists the flags, Start rebuilds the laid pieces from the save, and the box starts clickable.
    registry.Register<PuzzleBox>("PuzzleBox")
        .Field("boxCollider", &PuzzleBox::boxCollider)
        .Field("plateCollider", &PuzzleBox::plateCollider)
        .Field("boxDrawer", &PuzzleBox::boxDrawer)
        .Field("ExitKey", &PuzzleBox::ExitKey)
        .Field("cube", &PuzzleBox::cube)
        .Field("EnableClickSideChest", &PuzzleBox::EnableClickSideChest)
        .Field("DisableClickSideChest", &PuzzleBox::DisableClickSideChest)
        .Field("EnableClickMagagine", &PuzzleBox::EnableClickMagagine)
        .Field("DisableClickMagagine", &PuzzleBox::DisableClickMagagine)
        .Field("hanamiPuzzlePieces", &PuzzleBox::hanamiPuzzlePieces)
        .Handler("OnClickBox", &PuzzleBox::OnClickBox)
        .Handler("OnClickPlate", &PuzzleBox::OnClickPlate)
        .Handler("EnableClickPuzzleBox", &PuzzleBox::EnableClickPuzzleBox)
        .Handler("DisableClickPuzzleBox", &PuzzleBox::DisableClickPuzzleBox)
        .Handler("ZoomBackButtonClick", &PuzzleBox::ZoomBackButtonClick);
}

}  // namespace game
