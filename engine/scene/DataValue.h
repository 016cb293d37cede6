#pragma once
// A parsed value of a scene file (JSON with comments), independent of the JSON library so
// that headers which read fields need not include it.

#include <cstdint>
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

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsBool() const { return std::holds_alternative<bool>(value_); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(value_); }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    bool IsArray() const { return std::holds_alternative<Array>(value_); }
    bool IsObject() const { return std::holds_alternative<Object>(value_); }

    bool AsBool() const { return std::get<bool>(value_); }
    std::int64_t AsInteger() const { return std::get<std::int64_t>(value_); }
    double AsNumber() const {
        return IsInteger() ? static_cast<double>(std::get<std::int64_t>(value_)) : std::get<double>(value_);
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

    // "a string", "an array of 3", ... for error messages.
    std::string Describe() const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> value_;
};

}  // namespace engine
