/*
 * Parses JSON text into nlohmann values, or splits an object into the raw text of its members, and
 * words failures with the source name and, where it is known, the line and column. Both parsing
 * entry points go through ParseJsonText, which measures nesting with JsonTooDeepAt before the
 * parser sees the text. MemberScanner makes one forward pass with a single cursor, and
 * ParseJsonPart can later parse the value views it returns. A part's place is found by subtracting
 * data pointers, so it must view into the very buffer passed as document.
 */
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
    // Five bytes read means offset 4. Zero stays 0 instead of wrapping round, and a count past the
    // end, as for an error at end of input, is held to the text's size.
    const std::size_t offset = std::min(bytesRead > 0 ? bytesRead - 1 : 0, text.size());
    TextPosition position;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((byte & 0xC0) != 0x80) {  // UTF-8 continuation bytes belong to the character before
            // The three-byte character E3 81 82 moves the column once: E3 masks to 0xC0, while 81
            // and 82 mask to 0x80.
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
    // rfind from position 0 can only match at the start, so this is a prefix test. The first ": "
    // comes after the column number, which leaves "syntax error while ..."; other kinds of message
    // keep their whole text.
    if (text.rfind("parse error", 0) == 0) {
        const auto colon = text.find(": ");
        if (colon != std::string_view::npos) text.remove_prefix(colon + 2);
    }
    // Copied, because the view points into the exception's own buffer.
    return std::string(text);
}

// Walks an object's members without building values (see JsonObjectMembers).
class MemberScanner {
public:
    MemberScanner(std::string_view document, std::string_view object, std::string_view sourceName)
        : document_(document), text_(object), sourceName_(sourceName) {}

    // Stops at the first mistake and drops the members found so far. An empty object gives an
    // empty vector, not nullopt, and a key written twice gives two entries.
    std::optional<std::vector<JsonMember>> Members(std::string* error) {
        std::vector<JsonMember> members;
        SkipSpace();
        if (!Take('{')) return Fail("expected an object", error);
        SkipSpace();
        // The empty object is settled here because the loop insists on a name each time round.
        // That also refuses a trailing comma: {"a":1,} fails at the '}'.
        if (!Take('}')) {
            while (true) {
                SkipSpace();
                if (Peek() != '"') return Fail("expected a member's name in double quotes", error);
                const std::size_t keyBegin = pos_;
                if (!SkipString()) return Fail("the string does not end", error);
                std::optional<std::string> key = Key(text_.substr(keyBegin, pos_ - keyBegin));
                // pos_ is already past the name, so the error is placed at its opening quote
                // instead.
                if (!key) return Fail("the name is not a valid string", error, keyBegin);
                SkipSpace();
                if (!Take(':')) return Fail("expected ':' after the member's name", error);
                SkipSpace();
                const std::size_t valueBegin = pos_;
                if (!SkipValue()) return Fail(problem_, error);
                // For {"a": 12 } the key is a and the value views just 12, without the spaces
                // around it.
                members.push_back({std::move(*key), text_.substr(valueBegin, pos_ - valueBegin)});
                SkipSpace();
                if (Take(',')) continue;
                if (Take('}')) break;
                return Fail("expected ',' or '}' after the member", error);
            }
        }
        SkipSpace();
        if (pos_ < text_.size()) return Fail("unexpected text after the object", error);
        // An unterminated comment after the closing brace has moved pos_ to the end, so the check
        // above passes and only problem_ tells of it.
        if (!problem_.empty()) return Fail(problem_, error);
        return members;
    }

private:
    // The '\0' at the end matches none of the characters the scanner looks for, so callers need no
    // bounds check of their own.
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }

    // Spaces and comments; an unterminated block comment is noted and ends the text.
    void SkipSpace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                // Stops on the newline itself, which the next round skips as space.
                const std::size_t end = text_.find('\n', pos_);
                pos_ = end == std::string_view::npos ? text_.size() : end;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                const std::size_t end = text_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) {
                    if (problem_.empty()) problem_ = "the comment does not end";
                    pos_ = text_.size();
                } else {
                    pos_ = end + 2;
                }
            } else {
                return;
            }
        }
    }

    // From an opening quote to just past its closing one.
    bool SkipString() {
        for (++pos_; pos_ < text_.size(); ++pos_) {
            if (text_[pos_] == '\\') {
                // Together with the loop's own step this passes the escaped character, so the \"
                // in "a\"b" does not end the string.
                ++pos_;
            } else if (text_[pos_] == '"') {
                ++pos_;
                return true;
            }
        }
        return false;
    }

    // Moves from the value's first character to just past its last. On false, problem_ holds the
    // message that Members reports. Plain values are not checked, so a misspelt word passes here
    // and fails when it is parsed.
    bool SkipValue() {
        const char first = Peek();
        if (first == '"') {
            if (SkipString()) return true;
            problem_ = "the string does not end";
            return false;
        }
        if (first != '{' && first != '[') {
            const std::size_t begin = pos_;
            while (pos_ < text_.size() && std::string_view(",}] \t\r\n/").find(text_[pos_]) == std::string_view::npos)
                ++pos_;
            // In {"a":} the cursor stands on '}' and does not move, which is how a missing value
            // shows.
            if (pos_ > begin) return true;
            problem_ = "expected a value";
            return false;
        }
        // The brackets still to come, innermost last: after [{ it holds ]}. The opening bracket is
        // pushed by the loop's first round, so an empty stack after a pop means the value is
        // complete. Keeping the stack here instead of recursing means deep nesting uses no call
        // stack.
        std::string closers;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                if (!SkipString()) {
                    problem_ = "the string does not end";
                    return false;
                }
                // SkipString already stands past the closing quote; falling through to the step
                // below would jump over the ']' in ["a"].
                continue;
            }
            // Comments are skipped whole so that brackets and quotes inside them are not counted.
            // SkipSpace does not move past a lone slash, and without the extra step the loop would
            // never end.
            if (c == '/') {
                SkipSpace();
                if (!problem_.empty()) return false;
                if (Peek() == '/') ++pos_;  // a lone slash: the value's parser will say what is wrong
                continue;
            }
            if (c == '{' || c == '[') {
                closers.push_back(c == '{' ? '}' : ']');
            } else if (c == '}' || c == ']') {
                if (closers.empty() || closers.back() != c) {
                    // pos_ stays on the wrong bracket, so the error points at it.
                    problem_ = fmt::format("'{}' does not close what is open here", c);
                    return false;
                }
                closers.pop_back();
                if (closers.empty()) {
                    ++pos_;
                    return true;
                }
            }
            ++pos_;
        }
        problem_ = "the value does not end";
        return false;
    }

    static std::optional<std::string> Key(std::string_view quoted) {
        if (quoted.find('\\') == std::string_view::npos) return std::string(quoted.substr(1, quoted.size() - 2));
        try {
            return nlohmann::json::parse(quoted).get<std::string>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }

    // Returns nullopt_t so that Members can report and return in one statement. The message is
    // placed at pos_ unless at names another offset into text_.
    std::nullopt_t Fail(std::string_view message, std::string* error, std::optional<std::size_t> at = std::nullopt) {
        if (error) {
            const std::size_t offset = static_cast<std::size_t>(text_.data() - document_.data()) + at.value_or(pos_);
            // PositionOfByte takes a count of bytes, so the offset goes in plus one.
            const TextPosition position = PositionOfByte(document_, offset + 1);
            *error = fmt::format("{}:{}:{}: {}", sourceName_, position.line, position.column, message);
        }
        return std::nullopt;
    }

    std::string_view document_;
    std::string_view text_;
    std::string_view sourceName_;
    // The next byte to read, as an offset into text_, not document_.
    std::size_t pos_ = 0;
    // Set by SkipSpace and SkipValue; empty while nothing is wrong.
    std::string problem_;
};

// Thrown out of the parser by the duplicate-key check.
struct DuplicateKey {
    std::string key;
};

// part views into document, which error positions count in.
bool ParseJsonText(std::string_view document, std::string_view part, std::string_view sourceName, nlohmann::json& out,
                   std::string* error, bool allowComments, bool rejectDuplicateKeys = false) {
    // Must come before the parse, so that text nested too deeply never becomes a value.
    if (const std::optional<std::size_t> tooDeep = JsonTooDeepAt(part, kMaxJsonDepth, allowComments)) {
        if (error) {
            const std::size_t before = static_cast<std::size_t>(part.data() - document.data());
            const TextPosition position = PositionOfByte(document, before + *tooDeep + 1);
            *error = fmt::format("{}:{}:{}: nested deeper than {} levels", sourceName, position.line, position.column,
                                 kMaxJsonDepth);
        }
        return false;
    }
    try {
        if (rejectDuplicateKeys) {
            // One set of keys per object being read; the parser is iterative, and the depth
            // was checked above, so this stack stays small.
            std::vector<std::vector<std::string>> open;
            auto check = [&open](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                using Event = nlohmann::json::parse_event_t;
                if (event == Event::object_start) {
                    open.emplace_back();
                } else if (event == Event::object_end) {
                    if (!open.empty()) open.pop_back();
                } else if (event == Event::key && !open.empty()) {
                    std::string key = parsed.get<std::string>();
                    std::vector<std::string>& keys = open.back();
                    // Only the innermost open object is searched: {"a":{"a":1}} passes, while
                    // {"a":1,"a":2} throws at the second a.
                    if (std::find(keys.begin(), keys.end(), key) != keys.end()) throw DuplicateKey{std::move(key)};
                    keys.push_back(std::move(key));
                }
                // Returning false would make the parser discard the value.
                return true;
            };
            // The first true makes the parser throw on bad input. The assignment happens only once
            // parse has returned, so a throw leaves out as it was.
            out = nlohmann::json::parse(part.begin(), part.end(), check, true, allowComments);
        } else {
            out = nlohmann::json::parse(part.begin(), part.end(), nullptr, true, allowComments);
        }
        return true;
    } catch (const DuplicateKey& duplicate) {
        if (error) *error = fmt::format("{}: the key \"{}\" appears twice in one object", sourceName, duplicate.key);
    } catch (const nlohmann::json::parse_error& exception) {
        // parse_error derives from the general exception, so it has to be caught first; only it
        // carries a byte position.
        if (error) {
            const std::size_t before = static_cast<std::size_t>(part.data() - document.data());
            // The byte is already a 1-based count, so nothing is added: byte 3 of a part that
            // starts at offset 10 is count 13 of the document.
            const TextPosition position = PositionOfByte(document, before + exception.byte);
            *error = fmt::format("{}:{}:{}: {}", sourceName, position.line, position.column, DescriptionOf(exception));
        }
    } catch (const nlohmann::json::exception& exception) {
        if (error) *error = fmt::format("{}: {}", sourceName, DescriptionOf(exception));
    }
    return false;
}

}  // namespace

// With maxDepth 2, the text [[[ returns 2, the offset of the bracket that raises the depth to 3.
// Brackets are not matched by kind.
std::optional<std::size_t> JsonTooDeepAt(std::string_view text, int maxDepth, bool allowComments) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Ends on the closing quote, which the outer loop then steps over.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (allowComments && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            const std::size_t end = text.find('\n', i);
            if (end == std::string_view::npos) break;
            i = end;
        } else if (allowComments && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) break;
            // The comment's final slash; the loop's step moves past it.
            i = end + 1;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return i;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // Stray closers are not counted below zero, or they would let later brackets nest
            // deeper than maxDepth unnoticed.
            --depth;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<JsonMember>> JsonObjectMembers(std::string_view document, std::string_view object,
                                                         std::string_view sourceName, std::string* error) {
    // The scanner is a temporary, but the returned values view into the caller's text and stay
    // valid as long as that does.
    return MemberScanner(document, object, sourceName).Members(error);
}

bool ParseJson(std::string_view text, std::string_view sourceName, nlohmann::json& out, std::string* error,
               bool allowComments, bool rejectDuplicateKeys) {
    // The text is its own document, so positions start from offset 0.
    return ParseJsonText(text, text, sourceName, out, error, allowComments, rejectDuplicateKeys);
}

bool ParseJsonPart(std::string_view document, std::string_view part, std::string_view sourceName, nlohmann::json& out,
                   std::string* error) {
    // Comments are accepted and a repeated key is not refused.
    return ParseJsonText(document, part, sourceName, out, error, true);
}

}  // namespace engine
