#pragma once
// A parsed value of a file from outside (JSON, with comments where the file may hold them),
// independent of the JSON library so that headers which read fields need not include it.
// engine/scene/DataReader.h reads definitions from it, field by field.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class DataValue {
public:
    using Array = std::vector<DataValue>;
    using Object = std::vector<std::pair<std::string, DataValue>>;  // in file order

    DataValue() = default;
    explicit DataValue(bool b) : value_(b) {}
    explicit DataValue(std::int64_t i) : value_(i) {}
    explicit DataValue(double d) : value_(d) {}
    explicit DataValue(std::string s) : value_(std::move(s)) {}
    explicit DataValue(Array a) : value_(std::move(a)) {}
    explicit DataValue(Object o) : value_(std::move(o)) {}
    // A whole number past int64's range but within 64 bits: it reads as a number (the
    // nearest double) and never as an integer, and ToJson shows it as it was written.
    static DataValue LargeWhole(std::uint64_t u) {
        DataValue value;
        value.value_ = Large{u};
        return value;
    }

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsBool() const { return std::holds_alternative<bool>(value_); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(value_); }
    bool IsNumber() const { return IsInteger() || IsLargeWhole() || std::holds_alternative<double>(value_); }
    bool IsLargeWhole() const { return std::holds_alternative<Large>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    bool IsArray() const { return std::holds_alternative<Array>(value_); }
    bool IsObject() const { return std::holds_alternative<Object>(value_); }

    bool AsBool() const { return std::get<bool>(value_); }
    std::int64_t AsInteger() const { return std::get<std::int64_t>(value_); }
    std::uint64_t AsLargeWhole() const { return std::get<Large>(value_).value; }
    double AsNumber() const {
        if (IsInteger()) return static_cast<double>(std::get<std::int64_t>(value_));
        if (const Large* large = std::get_if<Large>(&value_)) return static_cast<double>(large->value);
        return std::get<double>(value_);
    }
    const std::string& AsString() const { return std::get<std::string>(value_); }
    const Array& AsArray() const { return std::get<Array>(value_); }
    const Object& AsObject() const { return std::get<Object>(value_); }

    // A member of an object, or nullptr.
    const DataValue* Get(std::string_view key) const {
        if (!IsObject()) return nullptr;
        for (const auto& [k, v] : AsObject())
            if (k == key) return &v;
        return nullptr;
    }

    // The members of an object by key, in key order; of a key given twice, the later (as
    // most JSON readers take it). Empty for anything else.
    std::map<std::string_view, const DataValue*> MembersByKey() const;

    // "a string", "an array of 3", ... for error messages.
    std::string Describe() const;
    // JSON's own name of the kind: "null", "boolean", "number", "string", "array", "object".
    std::string_view JsonTypeName() const;
    // The value as compact JSON text (an object's keys in key order, the later of a key given
    // twice), for messages that show what a file held.
    std::string ToJson() const;

private:
    struct Large {
        std::uint64_t value;
    };
    std::variant<std::monostate, bool, std::int64_t, double, Large, std::string, Array, Object> value_;
};

// Parses JSON into out. On failure returns false and sets error to "source:line:column:
// message". Text nesting deeper than kMaxJsonDepth is refused before any value is built; a
// whole number past int64 is a number but no integer (LargeWhole, or a whole double past 64
// bits), which integer fields then refuse. allowComments and rejectDuplicateKeys as for ParseJson (engine/core/Json.h):
// the game's content files may hold comments; a save refuses both.
bool ParseDataValue(std::string_view text, std::string_view source, DataValue& out, std::string& error,
                    bool allowComments = true, bool rejectDuplicateKeys = false);
// As ParseDataValue (with comments) for part of a larger text (part views into document):
// error positions count in the whole document, where an editor would open it.
bool ParseDataValuePart(std::string_view document, std::string_view part, std::string_view source, DataValue& out,
                        std::string& error);

}  // namespace engine
