/*
 * Switches pictures on and off by tap and compares what is shown with the answer. The pictures'
 * own active state is the entry; no second copy is kept. Start hides them all unless ShowAnswer
 * was called before it, in which case it shows the answer again.
 */
#include "Scripts/Gimmicks/PictureMatchingPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {

void PictureMatchingPanel::Start() {
    if (showAnswer_) {
        ShowAnswer();
        return;
    }
    for (const engine::ObjectRef& picture : pictures)
        if (picture) picture->SetActive(false);
}

void PictureMatchingPanel::ShowAnswer() {
    // The flag is set for a call that comes before Start, which would otherwise hide the pictures
    // just shown.
    showAnswer_ = true;
    // Pictures beyond the end of the answer are hidden, the same rule CheckClear applies, so the
    // panel passes its own check afterwards if no wanted picture is missing.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i]) pictures[i]->SetActive(i < collectAnswer.size() && collectAnswer[i]);
}

void PictureMatchingPanel::ChangeActive(int pos) {
    const auto index = static_cast<std::size_t>(pos);
    // A negative pos is caught by its own test, as the cast has turned it into a huge index.
    if (pos < 0 || index >= pictures.size() || !pictures[index]) {
        logger().ErrorF("PictureMatchingPanel: no picture {} (pictures has {})", pos, pictures.size());
        return;
    }
    engine::GameObject& picture = *pictures[index];
    picture.SetActive(!picture.activeSelf());
}

bool PictureMatchingPanel::CheckClear() const {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // An empty slot counts as hidden, so the panel cannot be solved if the answer wants a
        // picture there.
        const bool shown = pictures[i] && pictures[i]->activeSelf();
        // A picture the answer does not mention is meant to stay hidden.
        const bool wanted = i < collectAnswer.size() && collectAnswer[i];
        // Both directions count: with the answer true, false and three pictures, the first must be
        // shown and the other two hidden.
        if (shown != wanted) return false;
    }
    return true;
}

namespace {

// std::vector<bool> packs its bits, so the generic list reader cannot hand out a bool& per
// element: read the list through a plain array of bools.
bool ReadBoolList(std::vector<bool>& out, const engine::DataValue& v, engine::LoadContext& ctx) {
    std::vector<char> read;
    if (!v.IsArray()) {
        ctx.Error("expected a list of true/false, found " + v.Describe());
        return false;
    }
    bool ok = true;
    for (const engine::DataValue& element : v.AsArray()) {
        bool b = false;
        // Reading comes before && ok so that one bad element does not keep the rest from being
        // read.
        ok = engine::FieldReader<bool>::Read(element, ctx, b) && ok;
        read.push_back(b ? 1 : 0);
    }
    // The list is replaced even when an element failed; the false result tells the caller.
    out.assign(read.begin(), read.end());
    return ok;
}

}  // namespace

ENGINE_REGISTRATION(PictureMatchingPanel, registry) {
    registry.Register<PictureMatchingPanel>("PictureMatchingPanel")
        .Custom("collectAnswer", [](PictureMatchingPanel& p, const engine::DataValue& v,
                                    engine::LoadContext& ctx) { return ReadBoolList(p.collectAnswer, v, ctx); })
        .Field("pictures", &PictureMatchingPanel::pictures)
        .Handler("ChangeActive", &PictureMatchingPanel::ChangeActive);
}

}  // namespace game
