/*
 * Reads the catalogue's "items" list from scene data into shared Item records. The registered
 * reader checks that the value is a list, then hands each entry to ReadItemRecord, which fills one
 * record field by field. Errors go to the load context and reading carries on, so one load reports
 * every problem it meets.
 */
#include "Scripts/Items/ItemDatabaseEntity.h"

#include <memory>
#include <string>

#include "Scripts/Items/Item.h"
#include "engine/scene/Registration.h"

namespace game {

namespace {

// One catalogue record: an object of the record's fields, or null for an empty entry.
bool ReadItemRecord(const engine::DataValue& v, engine::LoadContext& ctx, std::shared_ptr<Item>& out) {
    out.reset();
    if (v.IsNull()) return true;
    if (!v.IsObject()) {
        ctx.Error("expected an item record (an object) or null, found " + v.Describe());
        return false;
    }
    auto record = std::make_shared<Item>();
    bool ok = true;
    for (const auto& [key, value] : v.AsObject()) {
        if (key == "type") {
            // The read stands to the left of "&& ok" so that it still runs after an earlier field
            // has failed; swapped, the first error would hide the later ones.
            ok = engine::FieldReader<Item::Type>::Read(value, ctx, record->type) && ok;
        } else if (key == "sprite") {
            ok = engine::FieldReader<std::string>::Read(value, ctx, record->sprite) && ok;
        } else if (key == "zoomTemplate") {
            ok = engine::FieldReader<engine::ObjectTemplate>::Read(value, ctx, record->zoomTemplate) && ok;
        } else if (key == "itemJapaneseName") {
            ok = engine::FieldReader<std::string>::Read(value, ctx, record->itemJapaneseName) && ok;
        } else if (key == "itemEnglishName") {
            ok = engine::FieldReader<std::string>::Read(value, ctx, record->itemEnglishName) && ok;
        } else if (key == "itemObjectName") {
            ok = engine::FieldReader<std::string>::Read(value, ctx, record->itemObjectName) && ok;
        } else {
            ctx.Error("unknown item record field " + key);
            ok = false;
        }
    }
    // Without this check a record that leaves out its type would silently keep the default one of
    // a new Item.
    if (!v.Get("type")) {
        ctx.Error("an item record needs a type");
        ok = false;
    }
    // The record is stored even when a field failed; only the return value tells the caller.
    out = std::move(record);
    return ok;
}

}  // namespace

ENGINE_REGISTRATION(ItemDatabaseEntity, registry) {
    registry.Register<ItemDatabaseEntity>("ItemDatabaseEntity")
        .Custom("items", [](ItemDatabaseEntity& entity, const engine::DataValue& v, engine::LoadContext& ctx) {
            if (!v.IsArray()) {
                ctx.Error("expected a list of item records, found " + v.Describe());
                return false;
            }
            // Sizing the list first with nulls keeps each record at its position in the file,
            // which decides which of two records of one kind a lookup finds.
            entity.items.assign(v.AsArray().size(), nullptr);
            bool ok = true;
            for (std::size_t i = 0; i < entity.items.size(); ++i)
                ok = ReadItemRecord(v.AsArray()[i], ctx, entity.items[i]) && ok;
            return ok;
        });
}

}  // namespace game
