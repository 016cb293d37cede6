#include "engine/core/Json.h"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

// nlohmann reports the offending byte as a 1-based count of bytes read.
TextPosition PositionOfByte(std::string_view text, std::size_t bytesRead) {
    const std::size_t offset = std::min(bytesRead > 0 ? bytesRead - 1 : 0, text.size());
    TextPosition position;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((byte & 0xC0) != 0x80) {  // UTF-8 continuation bytes belong to the character before
            ++position.column;
        }
    }
    return position;
}

// nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 4:
// syntax error while parsing value - ..."; we give our own position, so keep what follows.
std::string DescriptionOf(const nlohmann::json::exception& exception) {
    std::string_view text = exception.what();
    const auto closing = text.find("] ");
    if (closing != std::string_view::npos) text.remove_prefix(closing + 2);
    if (text.rfind("parse error", 0) == 0) {
        const auto colon = text.find(": ");
        if (colon != std::string_view::npos) text.remove_prefix(colon + 2);
    }
    return std::string(text);
}

}  // namespace

bool ParseJson(std::string_view text, std::string_view sourceName, nlohmann::json& out, std::string* error,
               bool allowComments) {
    try {
        out = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, allowComments);
        return true;
    } catch (const nlohmann::json::parse_error& exception) {
        if (error) {
            const TextPosition position = PositionOfByte(text, exception.byte);
            *error = fmt::format("{}:{}:{}: {}", sourceName, position.line, position.column, DescriptionOf(exception));
        }
    } catch (const nlohmann::json::exception& exception) {
        if (error) *error = fmt::format("{}: {}", sourceName, DescriptionOf(exception));
    }
    return false;
}

}  // namespace engine
