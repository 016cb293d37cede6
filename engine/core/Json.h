#pragma once
// JSON parsing with error positions a person can act on. Only the forward declarations
// are included here: the full nlohmann header costs seconds per file that sees it, so
// only the .cpp files that walk JSON values include <nlohmann/json.hpp>.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// How deep objects and arrays may nest in any JSON that comes from outside (a save, the
// settings, scene, drawing and sound recipe files). The game's own files nest a dozen deep
// at most; deeper input is refused before any value is built, so that every walk over what
// was read (which recurses) stays this shallow.
inline constexpr int kMaxJsonDepth = 256;

// Where text first nests deeper than maxDepth (objects and arrays; strings and, when
// allowComments, comments skipped), as a byte offset into text; nullopt when it never does.
// Only brackets are counted: a text that is no JSON at all is left for the parser to refuse.
std::optional<std::size_t> JsonTooDeepAt(std::string_view text, int maxDepth = kMaxJsonDepth,
                                         bool allowComments = true);

// Parses text into out. On failure returns false, leaves out untouched and, when error is
// given, sets it to "sourceName:line:column: message" (line and column count from 1; the
// column counts characters, not bytes, so it matches an editor on Japanese text). Nothing
// is logged: the caller knows whether the source is a scene, a save or a test string.
// allowComments accepts // and /* */ comments, which the hand-written content files use.
// Text nesting deeper than kMaxJsonDepth is refused ("...: nested deeper than 256 levels").
// rejectDuplicateKeys refuses an object that names a key twice (otherwise the last wins).
bool ParseJson(std::string_view text, std::string_view sourceName, nlohmann::json& out, std::string* error,
               bool allowComments = true, bool rejectDuplicateKeys = false);

// As ParseJson, for part of a larger text (part views into document): error positions
// count in the whole document, so they point where an editor would open it.
bool ParseJsonPart(std::string_view document, std::string_view part, std::string_view sourceName, nlohmann::json& out,
                   std::string* error);

// A member of an object as written: its key and the text of its value (viewing into the
// text it was found in), not parsed.
struct JsonMember {
    std::string key;
    std::string_view value;
};

// The members of the object that `object` holds, in order, found without parsing their
// values: a value is only followed to where it ends (strings, nesting and // and /* */
// comments respected), which costs a small part of parsing a big file. Mistakes inside a
// value are left for whoever parses it later. object views into document, which the error
// positions count in ("sourceName:line:column: message"); nullopt on a mistake in the
// object's own shape (not an object, an unterminated string or value, a missing colon or
// comma, unbalanced brackets, text after its end).
std::optional<std::vector<JsonMember>> JsonObjectMembers(std::string_view document, std::string_view object,
                                                         std::string_view sourceName, std::string* error);

}  // namespace engine
