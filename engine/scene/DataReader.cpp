/*
 * Checks and reads values of a data tree, reporting problems to a DataContext and telling the
 * caller through the result whether a value could be read. The larger part resolves templates:
 * ResolveFrom follows the name an object gives under key_, resolves that template first by calling
 * itself, then lays the object's own members over the result. The chain of names passed down the
 * recursion detects circles and limits the depth.
 */
#include "engine/scene/DataReader.h"

#include <algorithm>

namespace engine {
namespace {

// The object `over` laid over `base`: see DataTemplates. A null in over takes the member out.
DataValue LaidOver(const DataValue& base, const DataValue& over) {
    // Only two objects merge; anything else, arrays included, is replaced whole. Example: {b: {c:
    // 5}, a: null} over {a: 1, b: {c: 2, d: 3}} gives {b: {c: 5, d: 3}}.
    if (!base.IsObject() || !over.IsObject()) return over;
    DataValue::Object members = base.AsObject();
    for (const auto& member : over.AsObject()) {
        const std::string& key = member.first;
        const DataValue& value = member.second;
        auto found = std::find_if(members.begin(), members.end(), [&key](const auto& m) { return m.first == key; });
        if (value.IsNull()) {
            if (found != members.end()) members.erase(found);
        } else if (found != members.end()) {
            found->second = LaidOver(found->second, value);
        } else {
            members.emplace_back(key, value);
        }
    }
    return DataValue(std::move(members));
}

DataValue Without(const DataValue& object, std::string_view key) {
    DataValue::Object members;
    for (const auto& member : object.AsObject())
        if (member.first != key) members.push_back(member);
    return DataValue(std::move(members));
}

}  // namespace

std::string Shown(const DataValue& value) {
    std::string text = value.Describe();
    // A text of 48 characters stays whole; a longer one becomes 45 plus the dots, 48 again.
    if (text.size() > 48) text = text.substr(0, 45) + "...";
    return text;
}

bool ReadNumberIn(const DataValue& value, DataContext& context, double min, double max, double& out) {
    // NaN would pass both range comparisons, hence the isfinite test. Both bounds are allowed
    // values, and `out` is untouched on failure.
    if (!value.IsNumber() || !std::isfinite(value.AsNumber()) || value.AsNumber() < min || value.AsNumber() > max) {
        context.Error(fmt::format("must be a number from {} to {}, not {}", min, max, Shown(value)));
        return false;
    }
    out = value.AsNumber();
    return true;
}

std::optional<DataValue> DataTemplates::Resolve(const DataValue& value, DataContext& context,
                                                std::string_view unknownWhere) const {
    std::vector<std::string_view> chain;
    return ResolveFrom(value, context, unknownWhere, chain);
}

std::optional<DataValue> DataTemplates::ResolveFrom(const DataValue& value, DataContext& context,
                                                    std::string_view unknownWhere,
                                                    std::vector<std::string_view>& chain) const {
    if (!value.IsObject()) {
        context.Error("must be an object {...}, not " + Shown(value));
        return std::nullopt;
    }
    const DataValue* named = value.Get(key_);
    if (!named) return value;
    const DataContext::At at = context.Field(key_);
    if (!named->IsString()) {
        context.Error("must be a name, not " + Shown(*named));
        return std::nullopt;
    }
    const auto found = byName_.find(named->AsString());
    if (found == byName_.end()) {
        context.Error(fmt::format("\"{}\" is not {}{}{}", named->AsString(), words_.one,
                                  unknownWhere.empty() ? "" : " ", unknownWhere));
        return std::nullopt;
    }
    // If a builds on b and b on a, the chain holds a, b when a comes up again, and the message
    // lists "a, b, a".
    if (std::find(chain.begin(), chain.end(), found->first) != chain.end()) {
        std::string names;
        for (const std::string_view name : chain) names += fmt::format("{}, ", name);
        context.Error(fmt::format("{} build on each other in a circle: {}{}", words_.many, names, found->first));
        return std::nullopt;
    }
    // Tested after the circle, so that a circle shorter than the limit is reported as one.
    if (chain.size() >= kMaxTemplateDepth) {
        context.Error(fmt::format("{} build on each other more than {} deep", words_.many, kMaxTemplateDepth));
        return std::nullopt;
    }
    chain.push_back(found->first);
    std::optional<DataValue> base = [&] {
        const DataContext::At inside(context, fmt::format("{}.{}", listField_, found->first));
        return ResolveFrom(found->second, context, unknownWhere, chain);
    }();
    chain.pop_back();
    // The nested call has already reported the error, so nothing is added here.
    if (!base) return std::nullopt;
    // The object's own members win over the template's. The result carries no key_ member, so it
    // reads like an object written out in full.
    return LaidOver(Without(*base, key_), Without(value, key_));
}

bool ReadFlags(const DataValue& value, DataContext& context, bool* out, std::size_t count) {
    if (!value.IsArray() ||
        !std::all_of(value.AsArray().begin(), value.AsArray().end(), [](const DataValue& v) { return v.IsBool(); })) {
        context.Error("expected an array of true and false");
        return false;
    }
    const DataValue::Array& flags = value.AsArray();
    // `out` must have room for count flags. With [true, true] and a count of 4 it becomes true,
    // true, false, false; the wrong length is reported, yet the function returns true because the
    // flags are usable.
    for (std::size_t i = 0; i < count; ++i) out[i] = i < flags.size() && flags[i].AsBool();
    if (flags.size() < count)
        context.Error(fmt::format("{} entries instead of {}; the rest read as false", flags.size(), count));
    if (flags.size() > count)
        context.Error(fmt::format("{} entries instead of {}; the extra ones ignored", flags.size(), count));
    return true;
}

}  // namespace engine
