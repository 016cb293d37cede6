#pragma once
// An enumeration written once, as a list, gives the enum, the names of its values (as scene
// files and the log spell them) and with them its field reader in the scene registry: a new
// value cannot be named in one place and forgotten in the other.
//
//     #define TATAMI_SUITS(X) X(Spade) X(Heart) X(Diamond) X(Club)
//     ENGINE_ENUM_MEMBER_WITH_MAX(suit, int, TATAMI_SUITS)   // inside a class
//     #undef TATAMI_SUITS
//
// declares `enum class suit : int { Spade, Heart, Diamond, Club, Max }` whose names are the
// four values without Max: Max counts the values and is no value a file may name. The values
// go up from zero in the list's order (stored files keep values by index: add at the end).
// ENGINE_ENUM / ENGINE_ENUM_WITH_MAX do the same at namespace scope; the plain forms name
// every value of the list (a list that ends in Max makes "Max" a name like the others).
// ENGINE_ENUM_SPELLED and ENGINE_ENUM_MEMBER_SPELLED take X(Value, "name") entries, for names
// spelled apart from the value.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#define ENGINE_ENUM_VALUE_(value) value,
#define ENGINE_ENUM_NAME_(value) std::string_view{#value},
#define ENGINE_ENUM_SPELLED_VALUE_(value, name) value,
#define ENGINE_ENUM_SPELLED_NAME_(value, name) std::string_view{name},

// The names are found by argument-dependent lookup (EnumNamesOf), so a member enum's names
// are a hidden friend of its class.
#define ENGINE_ENUM(Type, Underlying, LIST)                    \
    enum class Type : Underlying { LIST(ENGINE_ENUM_VALUE_) }; \
    constexpr auto EnumNamesOf(Type) { return std::array{LIST(ENGINE_ENUM_NAME_)}; }
#define ENGINE_ENUM_WITH_MAX(Type, Underlying, LIST)               \
    enum class Type : Underlying { LIST(ENGINE_ENUM_VALUE_) Max }; \
    constexpr auto EnumNamesOf(Type) { return std::array{LIST(ENGINE_ENUM_NAME_)}; }
#define ENGINE_ENUM_SPELLED(Type, Underlying, LIST)                    \
    enum class Type : Underlying { LIST(ENGINE_ENUM_SPELLED_VALUE_) }; \
    constexpr auto EnumNamesOf(Type) { return std::array{LIST(ENGINE_ENUM_SPELLED_NAME_)}; }
#define ENGINE_ENUM_MEMBER(Type, Underlying, LIST)             \
    enum class Type : Underlying { LIST(ENGINE_ENUM_VALUE_) }; \
    friend constexpr auto EnumNamesOf(Type) { return std::array{LIST(ENGINE_ENUM_NAME_)}; }
#define ENGINE_ENUM_MEMBER_WITH_MAX(Type, Underlying, LIST)        \
    enum class Type : Underlying { LIST(ENGINE_ENUM_VALUE_) Max }; \
    friend constexpr auto EnumNamesOf(Type) { return std::array{LIST(ENGINE_ENUM_NAME_)}; }
#define ENGINE_ENUM_MEMBER_SPELLED(Type, Underlying, LIST)             \
    enum class Type : Underlying { LIST(ENGINE_ENUM_SPELLED_VALUE_) }; \
    friend constexpr auto EnumNamesOf(Type) { return std::array{LIST(ENGINE_ENUM_SPELLED_NAME_)}; }

namespace engine {

// An enumeration declared through one of the macros above.
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    EnumNamesOf(e);
};

template <NamedEnum E>
inline constexpr auto kEnumNames = EnumNamesOf(E{});

// The names in order of value.
template <NamedEnum E>
constexpr std::span<const std::string_view> EnumNames() {
    return kEnumNames<E>;
}

template <NamedEnum E>
inline constexpr std::size_t kEnumCount = kEnumNames<E>.size();

// The value's name; fallback for a value without one (Max, or outside the enumeration).
template <NamedEnum E>
constexpr std::string_view EnumName(E value, std::string_view fallback = {}) {
    const auto index = static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value));
    if (index < 0 || static_cast<std::size_t>(index) >= kEnumCount<E>) return fallback;
    return kEnumNames<E>[static_cast<std::size_t>(index)];
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (std::size_t i = 0; i < kEnumCount<E>; ++i)
        if (kEnumNames<E>[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace engine
