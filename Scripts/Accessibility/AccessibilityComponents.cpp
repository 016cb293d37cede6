/*
 * Binds two component types to the names that scene data uses for them. Plain members are bound by
 * pointer, while the two view-name lists go through ReadNames, because each entry is a pair of
 * strings that has to be checked. A malformed list is reported through the load context, and the
 * false result goes back to the registry.
 */
#include "Scripts/Accessibility/TextSizeSwitch.h"
#include "Scripts/Accessibility/ViewAnnouncer.h"
#include "engine/scene/Registry.h"

namespace game {

namespace {

// A list of { "en": ..., "ja": ... } names.
bool ReadNames(const engine::DataValue& v, engine::LoadContext& ctx, std::vector<ViewName>& out) {
    if (!v.IsArray()) {
        ctx.Error("expected a list of view names, found " + v.Describe());
        return false;
    }
    // Sized up front, so a bad entry keeps its slot as a blank pair and later names stay at their
    // own index: with entry 1 of 3 malformed, 0 and 2 are still filled.
    out.assign(v.AsArray().size(), ViewName{});
    bool ok = true;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const engine::DataValue& entry = v.AsArray()[i];
        const engine::DataValue* en = entry.Get("en");
        const engine::DataValue* ja = entry.Get("ja");
        if (!en || !ja || !en->IsString() || !ja->IsString()) {
            ctx.Error("view name " + std::to_string(i) + ": expected { \"en\": ..., \"ja\": ... }, found " +
                      entry.Describe());
            ok = false;
            continue;
        }
        out[i] = {en->AsString(), ja->AsString()};
    }
    return ok;
}

}  // namespace

void RegisterAccessibilityComponents(engine::Registry& registry) {
    registry.Register<ViewAnnouncer>("ViewAnnouncer")
        .Custom("closeUps", [](ViewAnnouncer& a, const engine::DataValue& v,
                               engine::LoadContext& ctx) { return ReadNames(v, ctx, a.closeUps); })
        .Custom("walls", [](ViewAnnouncer& a, const engine::DataValue& v, engine::LoadContext& ctx) {
            return ReadNames(v, ctx, a.walls);
        });

    registry.Register<TextSizeSwitch>("TextSizeSwitch")
        .Field("buttonTextSize", &TextSizeSwitch::buttonTextSize)
        .Field("resourceSprites", &TextSizeSwitch::resourceSprites)
        .Handler("onButtonTextSize", &TextSizeSwitch::onButtonTextSize);
}

}  // namespace game
