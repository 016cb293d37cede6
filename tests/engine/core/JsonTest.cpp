/*
 * Checks ParseJson and the two-step reading of big objects, where JsonObjectMembers splits an
 * object into keys and raw values and ParseJsonPart parses one value later. Errors are text of the
 * form source:line:column: description, and many tests compare exact positions, so a change in how
 * they are counted shows up here. By default ParseJson accepts comments and repeated keys; its
 * last two arguments turn each of these around.
 */
#include "engine/core/Json.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {

constexpr const char* kRoomWithComments = R"(// The tea room: one file per room object.
{
  "name": "Monoire", /* the closet */
  "answer": [3, 1, 4, 2], // the dial order
  "url": "http://example.invalid/a//b" /* comment markers inside strings are text */
}
)";

TEST(Json, ReadsCommentsOnlyWhenAllowed) {
    nlohmann::json room;
    std::string error;
    ASSERT_TRUE(ParseJson(kRoomWithComments, "room.json", room, &error)) << error;
    EXPECT_EQ(room["name"], "Monoire");
    EXPECT_EQ(room["answer"], nlohmann::json({3, 1, 4, 2}));
    EXPECT_EQ(room["url"], "http://example.invalid/a//b");

    // A failed parse must leave the output as it was, so it starts with a recognisable value. The
    // error is at 1:1 because the text opens with a comment.
    nlohmann::json strict = "untouched";
    EXPECT_FALSE(ParseJson(kRoomWithComments, "room.json", strict, &error, false));
    EXPECT_EQ(error.rfind("room.json:1:1: ", 0), 0u) << error;
    EXPECT_EQ(strict, "untouched");
}

TEST(Json, ErrorNamesSourceLineAndColumn) {
    struct Case {
        const char* text;
        const char* expectedPrefix;
    };
    // Lines and columns count from 1. In the first row the third line has two spaces, "key" in
    // columns 3 to 7, a colon and a space, so the @ is at column 10. In the second the @ is at
    // column 8, where counting bytes would give 12.
    const Case cases[] = {
        {"{\n  \"door\": 1,\n  \"key\": @\n}", "room.json:3:10: "},
        // Columns count characters: each kanji is three bytes but one column.
        {"{\"\xE5\x90\x8D\xE5\x89\x8D\": @}", "room.json:1:8: "},
        // Running out of text points just past its end.
        {"{\"a\": 1", "room.json:1:8: "},
        {"// header\n/* two\n */ {,}", "room.json:3:6: "},
        {"", "room.json:1:1: "},
    };
    for (const Case& c : cases) {
        nlohmann::json out;
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, "room.json", out, &error));
        EXPECT_EQ(error.rfind(c.expectedPrefix, 0), 0u) << "text: " << c.text << "\nerror: " << error;
        // The library starts its own messages with this tag; it must not reach the reader.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        EXPECT_GT(error.size(), std::string(c.expectedPrefix).size()) << "no description: " << error;
    }
    nlohmann::json out;
    // The error pointer is optional, and a failure without one is still reported by the result.
    EXPECT_FALSE(ParseJson("[1,", "room.json", out, nullptr));
}

// Members are found without parsing their values, so a big file can be split cheaply
// and each part parsed when it is needed, with positions still counted in the whole file.
TEST(Json, ObjectMembersAreFoundWithoutParsingTheirValues) {
    // The text before and after the object is only comment and white space, which the splitter has
    // to step over.
    const std::string document = std::string("/* head */ ") + kRoomWithComments + "  ";
    std::string error;
    // The first argument is the whole text that positions refer to, the second the part to split;
    // here they are the same.
    const auto members = JsonObjectMembers(document, document, "room.json", &error);
    ASSERT_TRUE(members) << error;
    ASSERT_EQ(members->size(), 3u);
    EXPECT_EQ((*members)[0].key, "name");
    // A value is the raw text between the colon and the comma, without the comments around it.
    EXPECT_EQ((*members)[1].value, "[3, 1, 4, 2]");
    EXPECT_EQ((*members)[2].value, "\"http://example.invalid/a//b\"");

    nlohmann::json answer;
    ASSERT_TRUE(ParseJsonPart(document, (*members)[1].value, "room.json", answer, &error)) << error;
    EXPECT_EQ(answer, nlohmann::json({3, 1, 4, 2}));
    const std::string broken = "{\n  \"ops\": [1,\n   2 3] }";
    const auto parts = JsonObjectMembers(broken, broken, "art.json", &error);
    ASSERT_TRUE(parts) << error;  // the mistake is inside a value
    // Counted in the value alone the stray 3 would be at 2:6; passing the whole text as well gives
    // 3:6, where it stands in the file.
    EXPECT_FALSE(ParseJsonPart(broken, (*parts)[0].value, "art.json", answer, &error));
    EXPECT_EQ(error.rfind("art.json:3:6: ", 0), 0u) << error;

    struct Case {
        const char* text;
        const char* expected;
    };
    // Each row breaks the structure the splitter itself relies on, unlike the mistake above, which
    // it lets through. A string or object that never ends is reported just past the last
    // character: the open string is 14 characters long, so the error is at column 15.
    const Case cases[] = {
        {"[1, 2]", "art.json:1:1: expected an object"},
        {"{ \"a\": \"open }", "art.json:1:15: the string does not end"},
        {"{ \"a\": [1, 2}", "art.json:1:13: '}' does not close what is open here"},
        {"{ \"a\": { \"b\": 1 }", "art.json:1:18: expected ',' or '}' after the member"},
        {"{ \"a\" 1 }", "art.json:1:7: expected ':' after the member's name"},
        {"{ \"a\": 1, }", "art.json:1:11: expected a member's name in double quotes"},
        {"{ \"a\": 1 } x", "art.json:1:12: unexpected text after the object"},
        {"{ \"a\": [1 /* open ] }", "the comment does not end"},
        {"{ \"a\": }", "art.json:1:8: expected a value"},
    };
    for (const Case& c : cases) {
        const std::string_view text = c.text;
        EXPECT_FALSE(JsonObjectMembers(text, text, "art.json", &error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\nerror: " << error;
    }
}

// Nested(2) gives "[[]]". With an object opener the innermost member has no value, so that text is
// good only for tests that expect a refusal.
std::string Nested(std::size_t depth, const char* open = "[", const char* close = "]") {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

// Deep input is refused before any value is built: every walk over what was read recurses.
TEST(Json, NestingDeeperThanTheLimitIsRefusedWithWhereItWent) {
    nlohmann::json value;
    std::string error;
    EXPECT_TRUE(ParseJson(Nested(kMaxJsonDepth), "deep.json", value, &error)) << error;
    // The brackets fill one line, so the 257th, the first one too deep, is at column 257.
    EXPECT_FALSE(ParseJson(Nested(kMaxJsonDepth + 1), "deep.json", value, &error));
    EXPECT_EQ(error, "deep.json:1:257: nested deeper than 256 levels");
    EXPECT_FALSE(ParseJson("{\"a\":\n" + Nested(100000, "{\"b\":", "}") + "}", "deep.json", value, &error));
    EXPECT_EQ(error.rfind("deep.json:2:", 0), 0u) << error;

    // Brackets in strings and comments are no nesting; an escaped quote does not end a string.
    const std::string quoted = "[\"" + std::string(300, '[') + "\\\"" + std::string(300, '{') + "\"]";
    EXPECT_TRUE(ParseJson(quoted, "strings.json", value, &error)) << error;
    EXPECT_TRUE(ParseJson("// " + std::string(300, '[') + "\n/* " + std::string(300, '{') + " */ [1]", "comments.json",
                          value, &error))
        << error;
    // The result is a zero-based offset: the third bracket, at offset 2, is the first beyond two
    // levels. Closing brackets lower the depth again, so four opened in pairs stay within the
    // limit.
    EXPECT_EQ(JsonTooDeepAt("[[[", 2), 2u);
    EXPECT_EQ(JsonTooDeepAt("[[]][[]]", 2), std::nullopt);
}

TEST(Json, DuplicateKeysAreRefusedOnlyWhenAsked) {
    // The repeated key sits at the top, in a nested object, and in an object within arrays, so a
    // check of the outermost object alone would not pass.
    const char* cases[] = {R"({"a":1,"a":2})", R"({"a":1,"b":{"c":1,"c":2}})",
                           R"([{"x":1},{"y":{"z":[{"k":1,"k":1}]}}])"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        nlohmann::json value;
        std::string error;
        EXPECT_TRUE(ParseJson(text, "dup.json", value, &error));
        EXPECT_FALSE(ParseJson(text, "dup.json", value, &error, false, true));
        EXPECT_NE(error.find("appears twice"), std::string::npos) << error;
    }
    nlohmann::json value;
    std::string error;
    // The same key in different objects is no duplicate: here "k" occurs three times, once in each
    // object.
    EXPECT_TRUE(ParseJson(R"({"a":{"k":1},"b":{"k":2},"k":3})", "same-key-elsewhere.json", value, &error, false, true))
        << error;
}

}  // namespace engine
