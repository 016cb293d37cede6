#include "engine/scene/DataReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"

namespace engine {
namespace {

// Builds DataValues straight from the parser's events: no intermediate JSON tree.
class DataValueBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    DataValue result;
    bool failed = false;

    bool null() override { return Add(DataValue()); }
    bool boolean(bool b) override { return Add(DataValue(b)); }
    bool number_integer(number_integer_t i) override { return Add(DataValue(static_cast<std::int64_t>(i))); }
    bool number_unsigned(number_unsigned_t u) override {
        // Beyond int64 it stays a whole number, as a double: integer fields refuse it.
        if (u > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return Add(DataValue(static_cast<double>(u)));
        return Add(DataValue(static_cast<std::int64_t>(u)));
    }
    bool number_float(number_float_t d, const string_t&) override { return Add(DataValue(static_cast<double>(d))); }
    bool string(string_t& text) override { return Add(DataValue(std::move(text))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        stack_.push_back({true, {}, {}, {}});
        return true;
    }
    bool key(string_t& name) override {
        stack_.back().key = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        stack_.push_back({false, {}, {}, {}});
        return true;
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        failed = true;
        return false;
    }

private:
    struct Open {
        bool isObject;
        std::string key;
        DataValue::Object members;
        DataValue::Array items;
    };

    bool Add(DataValue value) {
        if (stack_.empty()) {
            result = std::move(value);
        } else if (stack_.back().isObject) {
            stack_.back().members.emplace_back(std::move(stack_.back().key), std::move(value));
        } else {
            stack_.back().items.push_back(std::move(value));
        }
        return true;
    }
    bool Close() {
        Open open = std::move(stack_.back());
        stack_.pop_back();
        return Add(open.isObject ? DataValue(std::move(open.members)) : DataValue(std::move(open.items)));
    }

    std::vector<Open> stack_;
};

// The object `over` laid over `base`: see DataTemplates. A null in over takes the member out.
DataValue LaidOver(const DataValue& base, const DataValue& over) {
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

bool ParseDataValuePart(std::string_view document, std::string_view part, std::string_view source, DataValue& out,
                        std::string& error) {
    // Before any value is built: everything that walks a DataValue recurses.
    if (!JsonTooDeepAt(part)) {
        DataValueBuilder builder;
        const bool ok = nlohmann::json::sax_parse(part.begin(), part.end(), &builder,
                                                  nlohmann::json::input_format_t::json, true, true);
        if (ok && !builder.failed) {
            out = std::move(builder.result);
            return true;
        }
    }
    // The rare bad text: parse again for the message with its line and column.
    nlohmann::json unused;
    if (ParseJsonPart(document, part, source, unused, &error)) error = std::string(source) + ": cannot be read as JSON";
    return false;
}

bool ParseDataValue(std::string_view text, std::string_view source, DataValue& out, std::string& error) {
    return ParseDataValuePart(text, text, source, out, error);
}

std::string Shown(const DataValue& value) {
    std::string text = value.Describe();
    if (text.size() > 48) text = text.substr(0, 45) + "...";
    return text;
}

bool ReadNumberIn(const DataValue& value, DataContext& context, double min, double max, double& out) {
    if (!value.IsNumber() || !std::isfinite(value.AsNumber()) || value.AsNumber() < min || value.AsNumber() > max) {
        context.Error(fmt::format("must be a number from {} to {}, not {}", min, max, Shown(value)));
        return false;
    }
    out = value.AsNumber();
    return true;
}

std::optional<DataValue> DataTemplates::Resolve(const DataValue& value, DataContext& context,
                                                std::string_view unknownWhere) const {
    return ResolveFrom(value, context, unknownWhere, 0);
}

std::optional<DataValue> DataTemplates::ResolveFrom(const DataValue& value, DataContext& context,
                                                    std::string_view unknownWhere, int depth) const {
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
        context.Error(fmt::format("\"{}\" is not an {}{}{}", named->AsString(), kind_, unknownWhere.empty() ? "" : " ",
                                  unknownWhere));
        return std::nullopt;
    }
    // Templates are few; a chain this long can only be one that comes back to itself.
    if (depth > 8) {
        context.Error(fmt::format("{}s build on each other in a circle", kind_));
        return std::nullopt;
    }
    std::optional<DataValue> base = [&] {
        const DataContext::At inside(context, fmt::format("{}s.{}", kind_, found->first));
        return ResolveFrom(found->second, context, unknownWhere, depth + 1);
    }();
    if (!base) return std::nullopt;
    return LaidOver(Without(*base, key_), Without(value, key_));
}

}  // namespace engine
