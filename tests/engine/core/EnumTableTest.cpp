/*
 * Declares enums through each of the three ENGINE_ENUM macros and checks what they generate. The
 * static_asserts settle values, counts and the NamedEnum concept at compile time; the tests then
 * convert values to names and back with EnumName and EnumFromName.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/core/EnumTable.h"

namespace engine {
namespace {

#define TEST_SUITS(X) X(Spade) X(Heart) X(Diamond) X(Club)
ENGINE_ENUM_WITH_MAX(Suit, int, TEST_SUITS)
#undef TEST_SUITS

#define TEST_SHAPES(X) X(Box, "box") X(RoundedBox, "roundedBox")
ENGINE_ENUM_SPELLED(Shape, unsigned char, TEST_SHAPES)
#undef TEST_SHAPES

struct Compass {
#define TEST_HEADINGS(X) X(North) X(East) X(South) X(West) X(Max)
    ENGINE_ENUM_MEMBER(Heading, int, TEST_HEADINGS)
#undef TEST_HEADINGS
};

enum class Unnamed { A };

// The values count up from zero in the list's order: stored files keep them by index.
static_assert(static_cast<int>(Suit::Spade) == 0 && static_cast<int>(Suit::Club) == 3);
// Max is added after the four suits, so its value equals the count and it is not counted itself.
static_assert(static_cast<int>(Suit::Max) == 4 && kEnumCount<Suit> == 4);
// Here Max stands in the list, so it counts as a fifth entry.
static_assert(kEnumCount<Compass::Heading> == 5);
static_assert(NamedEnum<Compass::Heading> && !NamedEnum<Unnamed> && !NamedEnum<int>);

template <typename E>
struct Case {
    E value;
    std::string_view name;
};

// Callers must spell out E, since it cannot be deduced from nested braces.
template <typename E>
void ExpectRoundTrips(std::initializer_list<Case<E>> cases) {
    for (const Case<E>& c : cases) {
        EXPECT_EQ(EnumName(c.value, "none"), c.name);
        EXPECT_EQ(EnumFromName<E>(c.name), std::optional<E>(c.value)) << c.name;
    }
}

TEST(EnumTable, NamesAndValuesRoundTrip) {
    ExpectRoundTrips<Suit>({{Suit::Spade, "Spade"}, {Suit::Diamond, "Diamond"}, {Suit::Club, "Club"}});
    ExpectRoundTrips<Shape>({{Shape::Box, "box"}, {Shape::RoundedBox, "roundedBox"}});
    // A list that ends in Max makes it a name like the others.
    ExpectRoundTrips<Compass::Heading>({{Compass::Heading::North, "North"}, {Compass::Heading::Max, "Max"}});
}

// Both ends are tried: Max is the first value past the names, and -1 lies below them.
TEST(EnumTable, ValuesWithoutANameGiveTheFallback) {
    const Suit cases[] = {Suit::Max, static_cast<Suit>(-1), static_cast<Suit>(99)};
    for (Suit s : cases) {
        EXPECT_EQ(EnumName(s, "none"), "none") << static_cast<int>(s);
        EXPECT_EQ(EnumName(s), "") << static_cast<int>(s);
    }
    EXPECT_EQ(EnumName(static_cast<Shape>(200), "?"), "?");
}

// "Box" fails for Shape too, because the given spelling "box" replaces the identifier.
TEST(EnumTable, OnlyTheExactSpellingIsAName) {
    for (std::string_view name : {"Max", "spade", "Spade ", "", "Box"}) EXPECT_FALSE(EnumFromName<Suit>(name)) << name;
    EXPECT_FALSE(EnumFromName<Shape>("Box"));
}

}  // namespace
}  // namespace engine
