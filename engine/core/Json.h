#pragma once
// JSON parsing with error positions a person can act on. Only the forward declarations
// are included here: the full nlohmann header costs seconds per file that sees it, so
// only the .cpp files that walk JSON values include <nlohmann/json.hpp>.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Parses text into out. On failure returns false, leaves out untouched and, when error is
// given, sets it to "sourceName:line:column: message" (line and column count from 1; the
// column counts characters, not bytes, so it matches an editor on Japanese text). Nothing
// is logged: the caller knows whether the source is a scene, a save or a test string.
// allowComments accepts // and /* */ comments, which the hand-written content files use.
bool ParseJson(std::string_view text, std::string_view sourceName, nlohmann::json& out, std::string* error,
               bool allowComments = true);

}  // namespace engine
