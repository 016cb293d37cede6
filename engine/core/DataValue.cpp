/*
 * Turns JSON text into DataValue trees and back. Parsing first checks the nesting depth, then lets
 * the library's event parser drive a builder that keeps the open containers on a stack and hands
 * each finished value to its parent. The builder keeps no error text, so refused input is parsed a
 * second time by the ordinary JSON reader for its message. Writing goes the other way, through a
 * temporary nlohmann tree.
 */
#include "engine/core/DataValue.h"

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
    explicit DataValueBuilder(bool rejectDuplicateKeys) : rejectDuplicateKeys_(rejectDuplicateKeys) {}

    DataValue result;
    bool failed = false;

    bool null() override { return Add(DataValue()); }
    bool boolean(bool b) override { return Add(DataValue(b)); }
    bool number_integer(number_integer_t i) override { return Add(DataValue(static_cast<std::int64_t>(i))); }
    // The parser reports whole numbers without a minus sign here, so 5 arrives unsigned and is
    // stored as an int64. 9223372036854775807 still fits; 9223372036854775808 becomes a
    // LargeWhole.
    bool number_unsigned(number_unsigned_t u) override {
        // Beyond int64 it stays a whole number, which integer fields refuse.
        if (u > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return Add(DataValue::LargeWhole(u));
        return Add(DataValue(static_cast<std::int64_t>(u)));
    }
    bool number_float(number_float_t d, const string_t&) override { return Add(DataValue(static_cast<double>(d))); }
    bool string(string_t& text) override { return Add(DataValue(std::move(text))); }
    // JSON text has no binary values; the interface demands the override.
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        stack_.push_back({true, {}, {}, {}});
        return true;
    }
    bool key(string_t& name) override {
        Open& open = stack_.back();
        // Earlier members are already in the list when the next key arrives, so a repeat is found
        // before its value is read. Without the option both are kept, in file order.
        if (rejectDuplicateKeys_ && std::any_of(open.members.begin(), open.members.end(),
                                                [&name](const auto& member) { return member.first == name; })) {
            failed = true;
            return false;
        }
        open.key = std::move(name);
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
        // The name waiting for its value. It stays here while a nested container is open above
        // this entry, and Add moves it out when the value is complete.
        std::string key;
        DataValue::Object members;
        DataValue::Array items;
    };

    // With nothing open the value is the whole document. Returns true so that the event handlers
    // can pass it on, which tells the parser to continue.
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
    // The entry must be popped before Add, which then sees the parent on top: in {"a":[1]} the
    // closed array lands in the object under "a".
    bool Close() {
        Open open = std::move(stack_.back());
        stack_.pop_back();
        return Add(open.isObject ? DataValue(std::move(open.members)) : DataValue(std::move(open.items)));
    }

    bool rejectDuplicateKeys_;
    std::vector<Open> stack_;
};

// Builds out from part; false when part is no JSON of the kind asked for (nothing reported).
bool Build(std::string_view part, bool allowComments, bool rejectDuplicateKeys, DataValue& out) {
    // Before any value is built: everything that walks a DataValue recurses.
    if (JsonTooDeepAt(part, kMaxJsonDepth, allowComments)) return false;
    DataValueBuilder builder(rejectDuplicateKeys);
    // The bare true asks for strict parsing: further text after the value is an error. out is
    // assigned only after success, so a failure leaves it as it was.
    const bool ok = nlohmann::json::sax_parse(part.begin(), part.end(), &builder, nlohmann::json::input_format_t::json,
                                              true, allowComments);
    if (!ok || builder.failed) return false;
    out = std::move(builder.result);
    return true;
}

// Integers and large whole numbers are tested before IsNumber, which is true for them too;
// otherwise 9223372036854775809 would be written as a rounded double.
nlohmann::json ToNlohmann(const DataValue& value) {
    if (value.IsBool()) return value.AsBool();
    if (value.IsInteger()) return value.AsInteger();
    if (value.IsLargeWhole()) return value.AsLargeWhole();
    if (value.IsNumber()) return value.AsNumber();
    if (value.IsString()) return value.AsString();
    if (value.IsArray()) {
        nlohmann::json array = nlohmann::json::array();
        for (const DataValue& item : value.AsArray()) array.push_back(ToNlohmann(item));
        return array;
    }
    if (value.IsObject()) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, member] : value.AsObject()) object[key] = ToNlohmann(member);
        return object;
    }
    return nullptr;
}

}  // namespace

// The keys and pointers refer into this value, so the map must not outlive it or a change to its
// members.
std::map<std::string_view, const DataValue*> DataValue::MembersByKey() const {
    std::map<std::string_view, const DataValue*> members;
    if (IsObject())
        for (const auto& [key, value] : AsObject()) members[key] = &value;
    return members;
}

std::string DataValue::Describe() const {
    if (IsNull()) return "null";
    if (IsBool()) return AsBool() ? "true" : "false";
    if (IsInteger()) return "the number " + std::to_string(AsInteger());
    // Large whole numbers also end up here. std::to_string gives six decimals, so 2.5 reads as
    // 2.500000.
    if (IsNumber()) return "the number " + std::to_string(AsNumber());
    if (IsString()) return "the string \"" + AsString() + "\"";
    if (IsArray()) return "a list of " + std::to_string(AsArray().size());
    return "an object";
}

std::string_view DataValue::JsonTypeName() const {
    if (IsNull()) return "null";
    if (IsBool()) return "boolean";
    if (IsNumber()) return "number";
    if (IsString()) return "string";
    if (IsArray()) return "array";
    return "object";
}

// dump throws on a string that is not valid UTF-8. Parsed text has been checked for that; a
// DataValue built in code has not.
std::string DataValue::ToJson() const { return ToNlohmann(*this).dump(); }

bool ParseDataValue(std::string_view text, std::string_view source, DataValue& out, std::string& error,
                    bool allowComments, bool rejectDuplicateKeys) {
    if (Build(text, allowComments, rejectDuplicateKeys, out)) return true;
    // The rare bad text: parse again for the message with its line and column.
    nlohmann::json unused;
    // Should this second parse accept what Build refused, there is no message to pass on, so a
    // general one without a position is set.
    if (ParseJson(text, source, unused, &error, allowComments, rejectDuplicateKeys))
        error = std::string(source) + ": cannot be read as JSON";
    return false;
}

bool ParseDataValuePart(std::string_view document, std::string_view part, std::string_view source, DataValue& out,
                        std::string& error) {
    // Comments are accepted and repeated keys kept. document matters only after a failure, for the
    // error's position.
    if (Build(part, true, false, out)) return true;
    nlohmann::json unused;
    if (ParseJsonPart(document, part, source, unused, &error)) error = std::string(source) + ": cannot be read as JSON";
    return false;
}

}  // namespace engine
