/*
 * Reads references in two stages, because a path can point at an object that is not built yet.
 * ReadReference checks the JSON and queues the target's address, the path and the current place;
 * ResolveReferences later finds each object under the root and writes its id to the target. The
 * target fields must therefore stay at the same address between the two calls. Template references
 * skip the queue and get their id from Assets at once.
 */
#include "platform/data/load_context.h"

#include <charconv>

#include "platform/data/assets.h"
#include "platform/data/json_file.h"
#include "platform/data/type_registry.h"

namespace sky {
namespace {

// Both tests must pass, and one that is not set passes. A kind with a type turns down a
// GameObject, as that is no Component, which sends Resolve on to search the object's components.
bool Accepts(const RefKind& kind, Object* object) {
    if (kind.accepts != nullptr && !kind.accepts(object)) {
        return false;
    }
    if (kind.type != nullptr) {
        auto* component = dynamic_cast<Component*>(object);
        return component != nullptr && component->type() != nullptr &&
               component->type()->IsA(*kind.type);
    }
    return true;
}

bool IsKnownComponentName(std::string_view name) {
    // Only the part before '#' is looked up: "Light#2" checks "Light". A bad number after it shows
    // up when the reference is resolved.
    const std::size_t hash = name.find('#');
    const std::string_view type = name.substr(0, hash);
    return type == "Transform" || TypeRegistry::Get().Find(type) != nullptr;
}

}  // namespace

LoadContext::LoadContext(std::string file, Assets* assets)
    : file_(std::move(file)), assets_(assets) {}

void LoadContext::Fail(const std::string& message) {
    throw DataError(file_, Pointer(), message);
}

void LoadContext::Stop(const std::string& message) {
    // Set before Fail, which throws.
    stopped_ = true;
    Fail(message);
}

void LoadContext::ThrowCollected(const DataError* last) {
    // With nothing collected this returns even when last is given, so the caller still has to deal
    // with that error.
    if (collected_.empty()) {
        return;
    }
    std::vector<DataError> all = std::move(collected_);
    // A moved-from vector has no promised content; clearing it ensures that these errors are not
    // thrown twice.
    collected_.clear();
    // A list is flattened into its separate errors; pushing it as a plain DataError would slice it
    // and lose them. The last error goes after the collected ones.
    if (const auto* list = dynamic_cast<const DataErrorList*>(last)) {
        all.insert(all.end(), list->all().begin(), list->all().end());
    } else if (last != nullptr) {
        all.push_back(*last);
    }
    throw DataErrorList(std::move(all));
}

std::string LoadContext::Pointer() const {
    std::string out;
    for (const std::string& token : place_) {
        AppendJsonPointerToken(out, token);
    }
    return out;
}

void LoadContext::ReadReference(const nlohmann::json& value, ObjectId& target,
                                const RefKind& kind) {
    if (!value.is_object()) {
        Fail(std::string("expected a reference {\"ref\": \"path\"} to a ") + kind.wanted);
    }
    // Checked ahead of the unknown keys, so that a template reference gets this more exact
    // message.
    if (value.contains("asset")) {
        Fail(std::string("expected a reference to a ") + kind.wanted + ", not a template");
    }
    for (const auto& [key, unused] : value.items()) {
        if (key != "ref" && key != "component") {
            // Adds the key to the place, so that the error points at the key and not at the whole
            // reference.
            ContextPlace place(*this, key);
            Fail("unknown key \"" + key + "\" of a reference");
        }
    }
    const auto path = value.find("ref");
    if (path == value.end() || !path->is_string()) {
        Fail("missing \"ref\": the path of the object from the root of the file");
    }
    std::string component;
    if (const auto named = value.find("component"); named != value.end()) {
        ContextPlace place(*this, "component");
        if (!named->is_string()) {
            Fail("expected a component type name");
        }
        component = named->get<std::string>();
        if (!IsKnownComponentName(component)) {
            Fail("unknown component type \"" + component + "\"");
        }
    }
    // The pointer is taken now because the place will have moved on by the time the reference is
    // resolved. An empty component means that none was named.
    pending_.push_back({&target, path->get<std::string>(), std::move(component), kind, Pointer()});
}

ObjectId LoadContext::ReadTemplate(const nlohmann::json& value) {
    if (!value.is_object() || value.size() != 1 || !value.contains("asset")) {
        Fail("expected a template reference {\"asset\": \"templates/x.json\"}");
    }
    ContextPlace place(*this, "asset");
    const nlohmann::json& path = value["asset"];
    if (!path.is_string()) {
        Fail("expected an asset path");
    }
    // Comes after the checks of the form, so a malformed reference is reported as such even
    // without assets.
    if (assets_ == nullptr) {
        Fail("template references cannot be read here");
    }
    return assets_->ReferenceTemplate(path.get<std::string>(), *this).id();
}

void LoadContext::ResolveReferences(const GameObject& root) {
    for (const Pending& reference : pending_) {
        Collect([&] { Resolve(root, reference); });
    }
    // Emptied so that a later call does not write through these addresses again.
    pending_.clear();
}

void LoadContext::Resolve(const GameObject& root, const Pending& reference) const {
    // Uses the pointer saved with the reference, not the context's present place. It throws, so
    // the code after each null check can rely on a found object.
    auto fail = [&](const std::string& message) {
        throw DataError(file_, reference.pointer, message);
    };
    GameObject* object = root.Find(reference.path);
    if (object == nullptr) {
        fail("no object at \"" + reference.path + "\"");
    }
    Object* found = nullptr;
    if (!reference.component.empty()) {
        found = FindComponentByTypeName(*object, reference.component);
        if (found == nullptr) {
            fail("\"" + reference.path + "\" has no " + reference.component);
        }
        if (!Accepts(reference.kind, found)) {
            fail("the " + reference.component + " of \"" + reference.path + "\" is not a " +
                 reference.kind.wanted);
        }
    } else if (Accepts(reference.kind, object)) {
        found = object;
    } else {
        // With no component named and the object itself not accepted, the first component that
        // fits is taken, in index order. Data has to name a component to reach a later one.
        for (std::size_t i = 0; i < object->componentCount() && found == nullptr; ++i) {
            if (Accepts(reference.kind, &object->component(i))) {
                found = &object->component(i);
            }
        }
        if (found == nullptr) {
            fail("\"" + reference.path + "\" has no " + reference.kind.wanted);
        }
    }
    *reference.target = found->id();
}

Component* FindComponentByTypeName(const GameObject& object, std::string_view typeName) {
    // Stays 0 without a '#', so "Light" and "Light#0" mean the same component.
    std::size_t skip = 0;
    const std::size_t hash = typeName.find('#');
    if (hash != std::string_view::npos) {
        const std::string_view digits = typeName.substr(hash + 1);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), skip);
        // The whole suffix must be a number: "Light#", "Light#2x", "Light#-1" and a number too
        // large for size_t all find nothing.
        if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
            return nullptr;
        }
        typeName = typeName.substr(0, hash);
    }
    // Stands for component 0 without asking the registry, so "Transform#1" finds nothing; the
    // search below starts at 1.
    if (typeName == "Transform") {
        return skip == 0 ? &object.component(0) : nullptr;
    }
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (type == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 1; i < object.componentCount(); ++i) {
        Component& component = object.component(i);
        // Derived types count as matches too. For "Light#2", the first two matches lower skip from
        // 2 to 0 and the third is returned.
        if (component.type() != nullptr && component.type()->IsA(*type)) {
            if (skip == 0) {
                return &component;
            }
            --skip;
        }
    }
    return nullptr;
}

}  // namespace sky
