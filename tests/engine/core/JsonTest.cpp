#include "engine/core/Json.h"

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
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        EXPECT_GT(error.size(), std::string(c.expectedPrefix).size()) << "no description: " << error;
    }
    nlohmann::json out;
    EXPECT_FALSE(ParseJson("[1,", "room.json", out, nullptr));
}

}  // namespace engine
