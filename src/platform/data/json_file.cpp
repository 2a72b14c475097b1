/*
 * Turns text into a JSON value or throws a DataError that carries the caller's label. ParseJson
 * rejects a NUL byte first, then parses through ParseUniqueKeys, whose callback hands each parser
 * event to a KeyWatcher that notes the first repeated key as a JSON pointer. The repeat is
 * reported only once the whole text has parsed, so a syntax error anywhere wins over it. Byte
 * offsets become lines and columns in PositionInText. FindNestingDeeperThan is a separate scan of
 * the raw text that ParseJson does not run.
 */
#include "platform/data/json_file.h"

#include <set>
#include <vector>

#include "platform/core/errors.h"
#include "platform/data/data_file.h"

namespace sky {
namespace {

// nlohmann's messages read "[json.exception.parse_error.101] parse error at line 3, column 7:
// syntax error ..."; the line and column are worked out here from the byte offset instead, and
// only the reason after them is kept.
std::string Reason(const nlohmann::json::parse_error& error) {
    std::string what = error.what();
    const std::size_t column = what.find("column ");
    // The search for ": " starts at "column " so that an earlier colon cannot match. A message
    // without a column is cut after its "] " instead. Both separators are two characters long,
    // hence the start + 2 below; with neither, the whole message is returned.
    std::size_t start = column == std::string::npos ? what.find("] ") : what.find(": ", column);
    if (start == std::string::npos) {
        return what;
    }
    return what.substr(start + 2);
}

[[noreturn]] void FailAt(std::string_view text, std::size_t offset, const std::string& label,
                         const std::string& reason) {
    const TextPosition at = PositionInText(text, offset);
    throw DataError(label, "",
                    "malformed JSON at line " + std::to_string(at.line) + ", column " +
                        std::to_string(at.column) + ": " + reason);
}

// Follows the parser's place in the text as a JSON pointer, so that a repeated key can be named.
class KeyWatcher {
public:
    // Holds a reference, so the optional must outlive the watcher.
    explicit KeyWatcher(std::optional<std::string>& repeated) : repeated_(repeated) {}

    bool See(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                // The new container is counted as an element of its parent, so this has to run
                // before its own frame is pushed.
                StartElement();
                frames_.push_back({event == Event::object_start, {}, {}, -1});
                break;
            case Event::object_end:
            case Event::array_end:
                frames_.pop_back();
                break;
            case Event::key: {
                Frame& frame = frames_.back();
                frame.key = parsed.get<std::string>();
                // The insert comes first in the condition so that keys are still recorded after a
                // repeat was found. frame.key is already set, so the pointer ends in the repeated
                // key: {"a": [{"b": 1, "b": 2}]} gives "/a/0/b".
                if (!frame.keys.insert(frame.key).second && !repeated_) {
                    repeated_ = Pointer();
                }
                break;
            }
            case Event::value:
                StartElement();
                break;
        }
        // Returning false would make the parser drop the value.
        return true;
    }

private:
    struct Frame {
        bool isObject;
        // Each open object has its own set, so the same key in two sibling objects is no repeat.
        std::set<std::string, std::less<>> keys;
        std::string key;
        // Starts at -1, so that the first element of an array brings it to 0; objects leave it
        // unused.
        long index;
    };
    void StartElement() {
        if (!frames_.empty() && !frames_.back().isObject) {
            ++frames_.back().index;
        }
    }
    std::string Pointer() const {
        std::string pointer;
        for (const Frame& frame : frames_) {
            AppendJsonPointerToken(pointer,
                                   frame.isObject ? frame.key : std::to_string(frame.index));
        }
        return pointer;
    }

    std::optional<std::string>& repeated_;
    std::vector<Frame> frames_;
};

}  // namespace

nlohmann::json ParseUniqueKeys(std::string_view text, std::optional<std::string>& repeated) {
    KeyWatcher watcher(repeated);
    // The watcher is captured by reference, which holds because the parse ends before this
    // function returns. The depth argument is ignored, as the watcher keeps its own stack.
    return nlohmann::json::parse(
        text.begin(), text.end(),
        [&watcher](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            return watcher.See(event, parsed);
        });
}

TextPosition PositionInText(std::string_view text, std::size_t offset) {
    TextPosition at;
    std::size_t column = 0;
    for (std::size_t i = 0; i < std::min(offset, text.size()); ++i) {
        if (text[i] == '\n') {
            ++at.line;
            column = 0;
        } else {
            ++column;
        }
    }
    at.column = column + 1;
    return at;
}

std::optional<std::size_t> FindNestingDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 1, "[[1]]" returns 1, the offset of the second bracket. Brackets are
            // counted without matching their kinds, as finding malformed text is left to the
            // parser.
            if (++depth > maxDepth) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

nlohmann::json ParseJson(std::string_view text, const std::string& label) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        FailAt(text, nul, label, "a NUL byte (data files are text)");
    }
    std::optional<std::string> repeated;
    nlohmann::json value;
    // parse_error derives from exception, so its handler must stand first or the position would be
    // lost.
    try {
        value = ParseUniqueKeys(text, repeated);
    } catch (const nlohmann::json::parse_error& error) {
        // error.byte counts from 1 and points at the last character read.
        FailAt(text, std::max<std::size_t>(error.byte, 1) - 1, label, Reason(error));
    } catch (const nlohmann::json::exception& error) {
        // Numbers too large for a double ("1e999") fail without a position.
        const std::string what = error.what();
        const std::size_t start = what.find("] ");
        throw DataError(
            label, "",
            "malformed JSON: " + (start == std::string::npos ? what : what.substr(start + 2)));
    }
    if (repeated) {
        throw DataError(label, *repeated, "the key appears more than once in its object");
    }
    return value;
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& label) {
    return ParseJson(ReadDataFile(file, label), label);
}

void AppendJsonPointerToken(std::string& pointer, std::string_view key) {
    pointer += '/';
    // Escaping character by character keeps the added '~' from being escaped again: "a/b~c" is
    // appended as "/a~1b~0c". An empty key still adds its '/'.
    for (char c : key) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
}

}  // namespace sky
