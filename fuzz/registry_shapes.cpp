/*
 * Turns the type registry into JSON text and splices that text into fuzz inputs. The builders walk
 * the registered types and return plain lists of invoke lines, objects or quoted names; the
 * mutators take such lists as arguments, so nothing is kept here between calls. A mutator seeds
 * its own generator, draws an edit and writes it into the caller's buffer through Splice. When the
 * draw falls on no edit, or the edit finds no place or no room, the buffer goes unchanged to
 * libFuzzer's own mutation.
 */
#include "registry_shapes.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string_view>

#include "platform/data/type_registry.h"

// Defined by the libFuzzer runtime, so a program that links this code has to link that runtime
// too.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace sky::fuzz {
namespace {

using Values = std::vector<std::string>;

// The JSON library adds the quotes and escapes, so the result can be pasted into a document as it
// is. dump throws on text that is not valid UTF-8.
std::string Quoted(std::string_view text) {
    return nlohmann::json(std::string(text)).dump();
}

// A whole number keeps a fraction, 5 giving 5.0; an infinity or NaN comes out as null.
std::string Number(double value) {
    return nlohmann::json(value).dump();
}

// Every name of every registered enumeration, for parameters (which do not say which one they
// take) and as words.
Values EnumNames(const TypeRegistry& registry) {
    // The names are stored already quoted. One that two enumerations share appears twice here;
    // NameTokens removes the repeats for its own list.
    Values names;
    for (const auto& type : registry.types()) {
        for (const auto& [name, number] : type->enumValues) {
            names.push_back(Quoted(name));
        }
    }
    return names;
}

// Values of a kind at its edges, the JSON forms data and scripts write it in and some it may
// not; enumNames are the names an enumeration of the kind may take.
Values KindValues(FieldKind kind, const Values& enumNames) {
    // Each entry is raw JSON text, so strings carry their own quotes. No kind may return an empty
    // list: InvokeLines and TypePieces take an index modulo its size. The numbers sit around the
    // type limits: 2147483647 is the largest 32-bit int and 1e10 is past it, 3.4e38 still fits a
    // float and 1e39 does not.
    switch (kind) {
        case FieldKind::Bool:
            return {"true", "false", "0"};
        case FieldKind::Int:
            return {"0", "-1", "2147483647", "-2147483648", "1e10", "0.5"};
        case FieldKind::Float:
            return {"0", "-1", "3.4e38", "-3.4e38", "1e-30", "1e39", "-0"};
        case FieldKind::String:
            return {"\"\"", "\"x\"", "\"\\u0000\"", "\"templates/barrel.json\""};
        case FieldKind::Enum: {
            Values values = enumNames;
            values.insert(values.end(), {"0", "99", "-1", "\"Nope\""});
            return values;
        }
        case FieldKind::Vector2:
            return {"[0,0]", "[3.4e38,-3.4e38]", "[0]", "[1e39,0]"};
        case FieldKind::Vector3:
            return {"[0,0,0]", "[3.4e38,-3.4e38,0]", "[0,0]", "[1e-30,1e39,0]"};
        case FieldKind::Vector4:
            return {"[0,0,0,1]", "[3.4e38,-3.4e38,0,0]", "[0,0,0]"};
        case FieldKind::Rotation:
            return {"[0,0,0]", "[0,0,0,1]", "[3.4e38,0,0]", "[0,0,0,0]"};
        case FieldKind::LayerMask:
            return {"[\"Ground\"]", "0", "-1", "[\"Lava\"]", "[]"};
        case FieldKind::Reference:
            return {"null", "{\"ref\":\"\"}", "{\"ref\":\"A\",\"component\":\"Transform\"}", "{}"};
        case FieldKind::TemplateReference:
            return {"null", "{\"asset\":\"templates/barrel.json\"}", "{\"asset\":\"\"}", "{}"};
        case FieldKind::List:
            return {"[]", "[null]", "[0]", "[{}]"};
        case FieldKind::Record:
            return {"{}", "null", "[]"};
        case FieldKind::Event:
            return {"[]", "[{\"target\":{\"ref\":\"\"},\"method\":\"Nope.Go\"}]", "[null]"};
        case FieldKind::Other:
            break;
    }
    // Reached by FieldKind::Other, and by a value the switch does not name.
    return {"null", "{}"};
}

// The values of an operation's parameter: null and a few others for objects and reports (which
// a script cannot pass), the kind's values otherwise, and each end of a declared range with a
// value just past it.
Values ParamValues(const ParamInfo& param, const Values& enumNames) {
    if (param.isObject || param.report != nullptr) {
        return {"null", "{}", "\"x\"", "0"};
    }
    Values values = KindValues(param.kind, enumNames);
    if (param.min) {
        values.push_back(Number(*param.min));
        values.push_back(Number(*param.min - 1.0));
    }
    // A maximum of 10 adds 10.0 and 21.0. Doubling still moves a large bound, where adding 1 alone
    // would be lost to rounding.
    if (param.max) {
        values.push_back(Number(*param.max));
        values.push_back(Number(*param.max * 2.0 + 1.0));
    }
    return values;
}

// Unlike a parameter, a field can tell which enumeration it takes, so its own names are used; the
// names of all enumerations stand in when it gives no type or that type lists none.
Values FieldValues(const FieldInfo& field, const Values& enumNames) {
    Values own;
    if (field.kind() == FieldKind::Enum && field.valueInfo() != nullptr) {
        for (const auto& [name, number] : field.valueInfo()->enumValues) {
            own.push_back(Quoted(name));
        }
    }
    Values values = KindValues(field.kind(), own.empty() ? enumNames : own);
    if (field.kind() == FieldKind::List) {
        // A list of the element's values, one of each.
        for (const std::string& element : KindValues(field.elementKind(), own)) {
            values.push_back("[" + element + "]");
        }
    }
    // A minimum of 0 adds -1.0, just outside the range.
    if (field.min()) {
        values.push_back(Number(*field.min() - 1.0));
    }
    return values;
}

// The arguments go in unquoted because they are JSON text already: "A.B" with 0 and null gives
// {"frame":0,"invoke":"A.B","args":[0,null]}. The line has no newline; MutateWithLines adds one
// where it is needed.
std::string InvokeLine(const std::string& name, const Values& args) {
    std::string line = "{\"frame\":0,\"invoke\":" + Quoted(name) + ",\"args\":[";
    for (std::size_t i = 0; i < args.size(); ++i) {
        line += (i == 0 ? "" : ",") + args[i];
    }
    return line + "]}";
}

// Splices piece into data in place of [from, to); false when it does not fit.
bool Splice(std::uint8_t* data, std::size_t& size, std::size_t maxSize, std::size_t from,
            std::size_t to, std::string_view piece) {
    // Needs from <= to <= size. The length is checked before any write, so a refused piece leaves
    // both data and size as they were.
    const std::size_t next = size - (to - from) + piece.size();
    if (next > maxSize) {
        return false;
    }
    // The tail moves first, or the piece would overwrite it, and by memmove since the ranges can
    // overlap. With size 10, putting 6 bytes in place of [2, 5) moves the 5 tail bytes from 5 to 8
    // and makes the size 13.
    std::memmove(data + from + piece.size(), data + to, size - to);
    std::memcpy(data + from, piece.data(), piece.size());
    size = next;
    return true;
}

// The end of the JSON string or object starting at start (one past its closing character),
// or npos when it does not close.
std::size_t ClosingOf(std::string_view text, std::size_t start) {
    // start must be at a quote or an opening brace. Braces inside strings are not counted:
    // {"a":"}"} from 0 ends at 9, not at the brace in the string.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
                // Only a search that began at a quote ends with the string; one for an object goes
                // on to its brace.
                if (text[start] == '"') {
                    return i + 1;
                }
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// The offset of a random occurrence of c in text, or npos.
std::size_t RandomOf(std::string_view text, char c, std::mt19937& random) {
    // Counts first and then walks to the picked occurrence, so each is equally likely.
    const auto count = static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
    if (count == 0) {
        return std::string_view::npos;
    }
    std::size_t pick = std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // pick goes down only on a match. For ',' in "a,b,c" with pick 1, offset 1 lowers it to 0
        // and offset 3 is returned.
        if (text[i] == c && pick-- == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

// The list must not be empty, as size() - 1 would wrap round; the callers test for that first. The
// reference points into the list.
const std::string& Pick(const std::vector<std::string>& from, std::mt19937& random) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

// A word at a random offset; false when there is no room.
bool InsertWord(const std::vector<std::string>& words, std::uint8_t* data, std::size_t& size,
                std::size_t maxSize, std::mt19937& random) {
    // size itself is a valid offset and appends the word. Equal ends in the Splice call mean that
    // nothing is replaced.
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, size)(random);
    return !words.empty() && Splice(data, size, maxSize, at, at, Pick(words, random));
}

}  // namespace

// Gives each component operation enough lines to use every value of every parameter, then lines
// with a wrong number of arguments.
std::vector<std::string> InvokeLines(const TypeRegistry& registry) {
    const Values enumNames = EnumNames(registry);
    std::vector<std::string> lines;
    for (const auto& type : registry.types()) {
        if (type->category != TypeCategory::Component) {
            continue;
        }
        for (const OpInfo& op : type->ops) {
            const std::string name = type->name + "." + op.name;
            std::vector<Values> values;
            std::size_t variants = 1;
            for (const ParamInfo& param : op.params) {
                values.push_back(ParamValues(param, enumNames));
                variants = std::max(variants, values.back().size());
            }
            for (std::size_t v = 0; v < variants; ++v) {
                Values args;
                for (std::size_t i = 0; i < values.size(); ++i) {
                    args.push_back(values[i][(v + i) % values[i].size()]);
                }
                lines.push_back(InvokeLine(name, args));
            }
            // One argument too many, then one too few: an operation with two parameters gets three
            // nulls and then one. Without parameters only the first is possible.
            Values nulls(op.params.size() + 1, "null");
            lines.push_back(InvokeLine(name, nulls));
            if (!op.params.empty()) {
                nulls.resize(op.params.size() - 1);
                lines.push_back(InvokeLine(name, nulls));
            }
        }
    }
    return lines;
}

// Builds each concrete type of the category as an object whose key member names the type: once
// bare, then with all its fields filled in.
std::vector<std::string> TypePieces(const TypeRegistry& registry, TypeCategory category,
                                    const char* key) {
    const Values enumNames = EnumNames(registry);
    std::vector<std::string> pieces;
    for (const auto& type : registry.types()) {
        if (type->category != category || type->IsAbstract()) {
            continue;
        }
        std::vector<std::pair<std::string, Values>> fields;
        std::size_t variants = 1;
        // Walks up the bases because a type's own list holds just the fields declared at that
        // level.
        for (const TypeInfo* level = type.get(); level != nullptr; level = level->base()) {
            for (const auto& field : level->fields) {
                fields.emplace_back(field->name(), FieldValues(*field, enumNames));
                variants = std::max(variants, fields.back().second.size());
            }
        }
        const std::string head = "{" + Quoted(key) + ":" + Quoted(type->name);
        pieces.push_back(head + "}");
        // Rotates the values as InvokeLines does: fields with 3 and 7 values give 7 filled objects
        // beside the bare one.
        for (std::size_t v = 0; v < variants; ++v) {
            std::string piece = head;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const Values& values = fields[i].second;
                piece += "," + Quoted(fields[i].first) + ":" + values[(v + i) % values.size()];
            }
            pieces.push_back(piece + "}");
        }
    }
    return pieces;
}

// Takes types of every category, abstract ones too, since a name is of use as a word even where no
// object can be built.
std::vector<std::string> NameTokens(const TypeRegistry& registry) {
    std::vector<std::string> words = EnumNames(registry);
    for (const auto& type : registry.types()) {
        words.push_back(Quoted(type->name));
        for (const auto& field : type->fields) {
            words.push_back(Quoted(field->name()));
        }
        for (const OpInfo& op : type->ops) {
            words.push_back(Quoted(type->name + "." + op.name));
        }
    }
    // unique drops only neighbouring repeats, so the sort has to come first. Without both, a name
    // shared by many types would be drawn more often.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

std::size_t MutateWithLines(const std::vector<std::string>& lines,
                            const std::vector<std::string>& words, std::uint8_t* data,
                            std::size_t size, std::size_t maxSize, unsigned seed) {
    std::mt19937 random(seed);
    // One draw in six replaces a line, one inserts a line, one inserts a word, and the other three
    // go straight to libFuzzer.
    const unsigned choice = std::uniform_int_distribution<unsigned>(0, 5)(random);
    if (choice <= 1 && !lines.empty()) {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        // A line boundary: the start, or just after a newline.
        std::size_t from = 0;
        // Even with a newline to choose, half the draws keep the start of the input, which no
        // newline precedes.
        if (const std::size_t newline = RandomOf(text, '\n', random);
            newline != std::string_view::npos && random() % 2 == 0) {
            from = newline + 1;
        }
        std::size_t to = from;
        if (choice == 0) {  // in place of that line
            to = text.find('\n', from);
            to = to == std::string_view::npos ? size : to;
        }
        // A replaced line leaves its newline in place, so the new one brings none; an inserted
        // line needs its own to stay apart from the line after it.
        const std::string line = Pick(lines, random) + (choice == 0 ? "" : "\n");
        if (Splice(data, size, maxSize, from, to, line)) {
            return size;
        }
    } else if (choice == 2 && InsertWord(words, data, size, maxSize, random)) {
        return size;
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

// Works on a single JSON document, so its edits follow objects, lists and strings instead of
// lines. Three draws in six are left to libFuzzer.
std::size_t MutateWithPieces(const std::vector<std::string>& pieces,
                             const std::vector<std::string>& words, std::uint8_t* data,
                             std::size_t size, std::size_t maxSize, unsigned seed) {
    std::mt19937 random(seed);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const unsigned choice = std::uniform_int_distribution<unsigned>(0, 5)(random);
    if (choice == 0 && !pieces.empty()) {  // in place of an object
        const std::size_t from = RandomOf(text, '{', random);
        // A missing brace passes npos on as the end, so the one test below covers both no object
        // and one that never closes.
        const std::size_t to = from == std::string_view::npos ? from : ClosingOf(text, from);
        if (to != std::string_view::npos &&
            Splice(data, size, maxSize, from, to, Pick(pieces, random))) {
            return size;
        }
    } else if (choice == 1 && !pieces.empty()) {  // first in a list
        const std::size_t at = RandomOf(text, '[', random);
        if (at != std::string_view::npos) {
            // The comma is left out when the list closes at once: [] becomes [piece], and [1]
            // becomes [piece,1]. The bound is tested first, as the bracket may be the last byte.
            const bool empty = at + 1 < size && text[at + 1] == ']';
            if (Splice(data, size, maxSize, at + 1, at + 1,
                       Pick(pieces, random) + (empty ? "" : ","))) {
                return size;
            }
        }
    } else if (choice == 2 && !words.empty()) {  // in place of a string
        // The span takes in both quotes, and the words carry their own, so a string is swapped for
        // a string.
        const std::size_t from = RandomOf(text, '"', random);
        const std::size_t to = from == std::string_view::npos ? from : ClosingOf(text, from);
        if (to != std::string_view::npos &&
            Splice(data, size, maxSize, from, to, Pick(words, random))) {
            return size;
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

}  // namespace sky::fuzz
