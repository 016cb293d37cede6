/*
 * Registers Hints with the registry passed in and supplies the readers for its structured scene
 * data. The "puzzles" reader hands each list element to ReadPuzzle, which passes each tier on to
 * ReadTier; "allSolved" uses ReadTier directly. Errors go to the load context as they are found,
 * while the returned bool only says whether everything was good. The count of tiers read is not
 * bound here, as it comes from the progress file.
 */
#include "Scripts/Hints/Hints.h"
#include "engine/scene/Registry.h"

namespace game {

namespace {

// Kept in an unnamed namespace, so it does not clash at link time with the function of the same
// name in Hints.cpp. A tier with a language left out is accepted and leaves that string as it was.
bool ReadTier(const engine::DataValue& v, engine::LoadContext& ctx, HintTier& out) {
    if (!v.IsObject()) {
        ctx.Error("expected a hint tier ({ \"en\": ..., \"ja\": ... }), found " + v.Describe());
        return false;
    }
    // Only ever goes from true to false: each read is evaluated before being combined, so a bad
    // "en" does not keep "ja" from being read.
    bool ok = true;
    for (const auto& [key, value] : v.AsObject()) {
        if (key == "en") {
            ok = engine::FieldReader<std::string>::Read(value, ctx, out.en) && ok;
        } else if (key == "ja") {
            ok = engine::FieldReader<std::string>::Read(value, ctx, out.ja) && ok;
        } else {
            ctx.Error("unknown hint tier field " + key);
            ok = false;
        }
    }
    return ok;
}

// One hint: its name, title, the flag or item that marks it solved, its close-ups and three
// tiers. "answer" tells the content checks where the lock's answer is; the game has no use for it.
bool ReadPuzzle(const engine::DataValue& v, engine::LoadContext& ctx, HintPuzzle& out) {
    if (!v.IsObject()) {
        ctx.Error("expected a hint (an object), found " + v.Describe());
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : v.AsObject()) {
        if (key == "name") {
            ok = engine::FieldReader<std::string>::Read(value, ctx, out.name) && ok;
        } else if (key == "titleEn") {
            ok = engine::FieldReader<std::string>::Read(value, ctx, out.titleEn) && ok;
        } else if (key == "titleJa") {
            ok = engine::FieldReader<std::string>::Read(value, ctx, out.titleJa) && ok;
        } else if (key == "gimmick") {
            SaveManager::GimmickFlag flag{};
            ok = engine::FieldReader<SaveManager::GimmickFlag>::Read(value, ctx, flag) && ok;
            // The optional is filled in either case; whether the value was readable is told by ok
            // alone.
            out.gimmick = flag;
        } else if (key == "item") {
            Item::Type item{};
            ok = engine::FieldReader<Item::Type>::Read(value, ctx, item) && ok;
            out.item = item;
        } else if (key == "viewpoints") {
            ok = engine::FieldReader<std::vector<SubCameraZoomSetter::subCameraPositions>>::Read(value, ctx,
                                                                                              out.viewpoints) &&
                 ok;
        } else if (key == "tiers") {
            // A list of two or four tiers is refused as a whole, leaving the default empty ones,
            // instead of being partly read.
            if (!value.IsArray() || value.AsArray().size() != out.tiers.size()) {
                ctx.Error("expected a list of " + std::to_string(out.tiers.size()) + " hint tiers, found " +
                          value.Describe());
                ok = false;
                continue;
            }
            for (std::size_t i = 0; i < out.tiers.size(); ++i) ok = ReadTier(value.AsArray()[i], ctx, out.tiers[i]) && ok;
        } else if (key != "answer") {
            // Unknown members count as errors, so a misspelled key such as "title" shows up in the
            // load instead of vanishing.
            ctx.Error("unknown hint field " + key);
            ok = false;
        }
    }
    // Only the presence of a flag or item is required; giving both is allowed, and IsHintSolved
    // then accepts either.
    if (out.name.empty() || (!out.gimmick && !out.item)) {
        ctx.Error("a hint needs a name and a gimmick flag or an item that marks it solved");
        ok = false;
    }
    return ok;
}

}  // namespace

void RegisterHintsComponents(engine::Registry& registry) {
    registry.Register<Hints>("Hints")
        .Custom("puzzles",
                [](Hints& hints, const engine::DataValue& v, engine::LoadContext& ctx) {
                    if (!v.IsArray()) {
                        ctx.Error("expected a list of hints, found " + v.Describe());
                        return false;
                    }
                    // Sized once before reading, so each element is filled in place and a failed
                    // one still keeps its position in the list.
                    hints.puzzles.assign(v.AsArray().size(), HintPuzzle{});
                    bool ok = true;
                    // One faulty hint makes the result false, but the ones after it are still read
                    // and their errors reported.
                    for (std::size_t i = 0; i < hints.puzzles.size(); ++i)
                        ok = ReadPuzzle(v.AsArray()[i], ctx, hints.puzzles[i]) && ok;
                    return ok;
                })
        .Custom("allSolved", [](Hints& hints, const engine::DataValue& v,
                                engine::LoadContext& ctx) { return ReadTier(v, ctx, hints.allSolved); })
        .Field("hintPanel", &Hints::hintPanel)
        .Field("titleText", &Hints::titleText)
        .Field("tierTexts", &Hints::tierTexts)
        .Field("nextButton", &Hints::nextButton)
        .Handler("OnClickHint", &Hints::OnClickHint)
        .Handler("OnClickHintNext", &Hints::OnClickHintNext)
        .Handler("OnClickHintClose", &Hints::OnClickHintClose);
}

}  // namespace game
