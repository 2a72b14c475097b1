/*
 * Translates between places in a data file and the objects built from it. NamedPlace follows a
 * JSON pointer down the document token by token and copies each token out, adding a label after
 * list elements that have a name. PointerOfObject goes the other way: it climbs from an object to
 * the root, then descends the built tree and the JSON side by side, writing one index per level.
 * Both only read what they are given and keep no state between calls.
 */
#include "platform/data/named_place.h"

#include <algorithm>
#include <vector>

namespace sky {
namespace {

// The pointer's tokens, escapes kept (they are written back as they came).
std::vector<std::string_view> Tokens(std::string_view pointer) {
    std::vector<std::string_view> tokens;
    // A pointer that does not start with '/' gives no tokens, and empty tokens are kept: "/a//b"
    // gives "a", "" and "b". The tokens are views into the caller's text, which must outlive them.
    while (!pointer.empty() && pointer.front() == '/') {
        pointer.remove_prefix(1);
        const std::size_t end = pointer.find('/');
        tokens.push_back(pointer.substr(0, end));
        pointer = end == std::string_view::npos ? std::string_view() : pointer.substr(end);
    }
    return tokens;
}

std::string Unescaped(std::string_view token) {
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] == '~' && i + 1 < token.size()) {
            // Each escape is consumed in one pass, so "~01" becomes "~1" and is not unescaped
            // again into '/'.
            out += token[i + 1] == '1' ? '/' : '~';
            ++i;
        } else {
            out += token[i];
        }
    }
    return out;
}

// The name shown beside an element of a "children" or "components" list; empty for none.
std::string LabelOf(std::string_view list, const nlohmann::json& element,
                    const TemplateNameOf& templateName) {
    if (!element.is_object()) {
        return {};
    }
    const char* key = list == "children" ? "name" : "type";
    if (const auto named = element.find(key); named != element.end() && named->is_string()) {
        return named->get<std::string>();
    }
    const auto nested = element.find("template");
    // templateName may be an empty function, so it is tested before it is called.
    if (list == "children" && nested != element.end() && nested->is_string() && templateName) {
        return templateName(nested->get<std::string>());
    }
    return {};
}

}  // namespace

std::string NamedPlace(const nlohmann::json& document, std::string_view pointer,
                       const TemplateNameOf& templateName) {
    std::string out;
    const nlohmann::json* at = &document;
    std::string_view list;  // the key of the list being indexed, when it is one
    for (std::string_view token : Tokens(pointer)) {
        out += '/';
        out += token;
        const nlohmann::json* next = nullptr;
        if (at != nullptr && at->is_array()) {
            const std::string text(token);
            const bool digits =
                !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            // At most nine digits reach std::stoul, so an overlong index cannot make it throw; it
            // just matches no element.
            if (digits && text.size() < 10 && std::stoul(text) < at->size()) {
                next = &(*at)[std::stoul(text)];
                if (list == "children" || list == "components" || list == "addComponents") {
                    const std::string label = LabelOf(
                        list == "children" ? "children" : "components", *next, templateName);
                    if (!label.empty()) {
                        out += " (" + label + ")";
                    }
                }
            }
        } else if (at != nullptr && at->is_object()) {
            const auto found = at->find(Unescaped(token));
            next = found == at->end() ? nullptr : &*found;
        }
        // Once a token is not found, at stays null and the remaining tokens are copied without
        // labels.
        list = token;
        at = next;
    }
    return out;
}

std::string PointerOfObject(const nlohmann::json& document, const GameObject& root,
                            const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* at = &object; at != &root; at = at->parent()) {
        // Running out of parents before meeting root means the object is not in this tree. For
        // root itself the chain stays empty and so does the pointer, which in JSON means the whole
        // document.
        if (at == nullptr) {
            return {};
        }
        chain.push_back(at);
    }
    std::string pointer;
    const nlohmann::json* written = &document;
    const GameObject* built = &root;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        std::size_t index = 0;
        while (index < built->childCount() && &built->child(index) != *it) {
            ++index;
        }
        const auto children = written->find("children");
        const std::size_t count =
            children != written->end() && children->is_array() ? children->size() : 0;
        // A nested template's own children come first; the file's follow them.
        const std::size_t fromTemplate = built->childCount() - std::min(count, built->childCount());
        // With 5 built children and 2 written ones, fromTemplate is 3, so built index 4 becomes
        // "/children/1" and index 2 has no place in the file. Without a written list fromTemplate
        // equals childCount, so this returns before children is dereferenced.
        if (index < fromTemplate || index >= built->childCount()) {
            return {};
        }
        written = &(*children)[index - fromTemplate];
        pointer += "/children/" + std::to_string(index - fromTemplate);
        built = *it;
    }
    return pointer;
}

}  // namespace sky
