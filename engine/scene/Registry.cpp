/*
 * Turns parsed data into C++ values and keeps the registered component types by name. The readers
 * check a value's shape, report a mismatch to the LoadContext and, except for ReadBinding, return
 * false. ReadBinding works in two stages: it checks the data at once, then leaves a callback with
 * the context that looks up the handler once a component is found. Create builds a component from
 * its registered type and hands it to the object.
 */
#include "engine/scene/Registry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace detail {

bool ReadNumber(const DataValue& v, LoadContext& ctx, double& out) {
    if (!v.IsNumber()) {
        ctx.Error("expected a number, found " + v.Describe());
        return false;
    }
    out = v.AsNumber();
    return true;
}

bool ReadInteger(const DataValue& v, LoadContext& ctx, std::int64_t& out) {
    if (v.IsInteger()) {
        out = v.AsInteger();
        return true;
    }
    // 2^63 is a double exactly; anything from there on (or below -2^63) has no int64.
    constexpr double kBeyond = 9223372036854775808.0;
    // A double counts when it holds a whole number: 3.0 gives 3, while 3.5 is refused. NaN fails
    // the comparison with its own floor and infinity fails the range, so neither reaches the cast,
    // which is undefined for values outside int64.
    if (v.IsNumber() && std::floor(v.AsNumber()) == v.AsNumber() && v.AsNumber() >= -kBeyond &&
        v.AsNumber() < kBeyond) {
        out = static_cast<std::int64_t>(v.AsNumber());
        return true;
    }
    ctx.Error("expected a whole number, found " + v.Describe());
    return false;
}

// Accepts minCount to count numbers; with a shorter list the remaining floats keep what they held.
// Items are written as they are checked, so [1, "x"] sets out[0] and then returns false.
bool ReadFloats(const DataValue& v, LoadContext& ctx, float* out, std::size_t count, std::size_t minCount) {
    if (!v.IsArray() || v.AsArray().size() < minCount || v.AsArray().size() > count) {
        const std::string wanted =
            minCount == count ? std::to_string(count) : std::to_string(minCount) + " or " + std::to_string(count);
        ctx.Error("expected a list of " + wanted + " numbers, found " + v.Describe());
        return false;
    }
    for (std::size_t i = 0; i < v.AsArray().size(); ++i) {
        const DataValue& item = v.AsArray()[i];
        if (!item.IsNumber()) {
            ctx.Error("expected a list of numbers, item " + std::to_string(i) + " is " + item.Describe());
            return false;
        }
        out[i] = static_cast<float>(item.AsNumber());
    }
    return true;
}

// The result is the position in names, so their order must match the enum's values.
bool ReadEnum(const DataValue& v, LoadContext& ctx, std::span<const std::string_view> names, int& out) {
    if (v.IsString()) {
        auto it = std::find(names.begin(), names.end(), v.AsString());
        if (it != names.end()) {
            out = static_cast<int>(it - names.begin());
            return true;
        }
        std::string known;
        for (std::string_view n : names) {
            if (!known.empty()) known += ", ";
            known += n;
        }
        ctx.Error("unknown value \"" + v.AsString() + "\" (one of: " + known + ")");
        return false;
    }
    // An index is accepted too: with three names, 2 passes and 3 is refused. A double such as 1.0
    // is refused here, unlike in ReadInteger.
    if (v.IsInteger() && v.AsInteger() >= 0 && v.AsInteger() < static_cast<std::int64_t>(names.size())) {
        out = static_cast<int>(v.AsInteger());
        return true;
    }
    ctx.Error("expected a value name, found " + v.Describe());
    return false;
}

void ReadBinding(const DataValue& v, LoadContext& ctx, Binding& out) {
    const DataValue* target = v.Get("target");
    const DataValue* method = v.Get("method");
    const DataValue* arg = v.Get("arg");
    // Get returns nullptr for anything but an object, so the lookups above may run before this
    // check.
    if (!v.IsObject() || !target || !target->IsString() || !method || !method->IsString()) {
        ctx.Error("expected a binding {\"target\": \"Path#Type\", \"method\": \"Name\", \"arg\": n}, found " +
                  v.Describe());
        return;
    }
    // An unknown key is reported, but reading goes on.
    for (const auto& [key, value] : v.AsObject())
        if (key != "target" && key != "method" && key != "arg") ctx.Error("unknown key \"" + key + "\" in a binding");
    std::int64_t argValue = 0;
    if (arg && !ReadInteger(*arg, ctx, argValue)) return;
    if (argValue < std::numeric_limits<int>::min() || argValue > std::numeric_limits<int>::max()) {
        ctx.Error("the binding's \"arg\" is out of an int's range");
        return;
    }
    const bool hasArg = arg != nullptr;
    const std::string methodName = method->AsString();
    // The callback holds out and ctx by reference, so both must outlive it; the method name and
    // argument are copied.
    ctx.ResolveComponent(
        target->AsString(),
        [&out, &ctx, methodName, hasArg, argValue](Component& c) {
            const TypeInfo* info = ctx.registry() ? ctx.registry()->For(c) : nullptr;
            const HandlerInfo* handler = info ? info->FindHandler(methodName) : nullptr;
            // False means this component's type is unregistered or has no such handler, and out
            // stays as it was.
            if (!handler) return false;
            // A mismatch over the argument is only reported: the binding is still stored and the
            // callback returns true.
            if (handler->takesInt && !hasArg)
                ctx.Error("handler " + methodName + " takes an int: the binding needs \"arg\"");
            if (!handler->takesInt && hasArg) ctx.Error("handler " + methodName + " takes no argument: remove \"arg\"");
            out = Binding(Ref<Component>(&c), handler, static_cast<int>(argValue));
            return true;
        },
        "a component with the handler " + methodName);
}

}  // namespace detail

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const HandlerInfo* TypeInfo::FindHandler(std::string_view handler) const {
    for (const auto& h : handlers)
        if (h.name == handler) return &h;
    return nullptr;
}

// Finds or creates, so a repeated name gets the same TypeInfo back. The entry lives on the heap
// and keeps its address when the map grows.
TypeInfo& Registry::Slot(const std::string& name) {
    auto& slot = types_[name];
    if (!slot) slot = std::make_unique<TypeInfo>();
    return *slot;
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second.get();
}

Component* Registry::Create(std::string_view typeName, GameObject& object) const {
    const TypeInfo* info = Find(typeName);
    if (!info) return nullptr;
    // The object owns the new component; the returned pointer is only a view of it.
    return &object.AddComponent(info->create(), info->name);
}

std::vector<std::string> Registry::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : types_) names.push_back(name);
    // Sorted so that the result does not depend on the order in which types_ is walked.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
