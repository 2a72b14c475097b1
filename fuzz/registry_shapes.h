#pragma once
// What the fuzz targets know of the registry: well-formed pieces of input built at start-up from
// the registered types, so that they follow every operation, field and enumeration added to the
// game without a hand-written list to keep up. Each argument or field gets values of its
// declared kind at the edges (numbers at the extremes and past a declared range, empty and odd
// strings, lists, objects, and null for objects and reports).
//
// The mutator splices the pieces into the inputs libFuzzer mutates, as a dictionary of whole
// lines and components rather than of words; libFuzzer's own mutations (with the hand-written
// dictionary of syntax, -dict) do the rest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sky {
class TypeRegistry;
enum class TypeCategory;
}  // namespace sky

namespace sky::fuzz {

// One input-script line per variant of every registered operation: {"frame": 0, "invoke":
// "Type.Operation", "args": [...]} with arguments of each parameter's kind, and lines giving one
// argument too few and one too many.
std::vector<std::string> InvokeLines(const TypeRegistry& registry);

// One object per variant of every registered type of the category that data can name (not
// abstract): {key: "Type", "field": value, ...} with values of each field's kind, and the type
// with no fields. Components are {"type": ...}, tree nodes and blackboards {"kind": ...}.
std::vector<std::string> TypePieces(const TypeRegistry& registry, TypeCategory category,
                                    const char* key);

// The names data uses: every type, field, operation ("Type.Operation") and enumeration name,
// each as a JSON string ("\"Gun\"").
std::vector<std::string> NameTokens(const TypeRegistry& registry);

// Mutates data in place (at most maxSize bytes; returns the new size): a third of the time it
// puts one of the lines in place of a line of the input or between two of its lines, a sixth
// of the time one of the words at a random place, otherwise it leaves the work to
// LLVMFuzzerMutate.
std::size_t MutateWithLines(const std::vector<std::string>& lines,
                            const std::vector<std::string>& words, std::uint8_t* data,
                            std::size_t size, std::size_t maxSize, unsigned seed);

// The same for JSON files: the pieces go in place of a JSON object of the input ({...}) or after
// a '[' (a list of components or children), the words in place of a JSON string.
std::size_t MutateWithPieces(const std::vector<std::string>& pieces,
                             const std::vector<std::string>& words, std::uint8_t* data,
                             std::size_t size, std::size_t maxSize, unsigned seed);

}  // namespace sky::fuzz
