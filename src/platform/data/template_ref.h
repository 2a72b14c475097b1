#pragma once
// References to template assets ({"asset": "templates/bullet.json"} in data). Unlike Ref<T>,
// a TemplateRef is never remapped when the tree holding it is copied: a copy of a level still
// spawns from the shared template, not from some part of itself.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/field_traits.h"
#include "platform/data/file_stamp.h"

namespace sky {

// What a file's tree holds once every template it includes is copied in.
struct Expansion {
    std::size_t objects = 0;
    std::size_t components = 0;
    std::size_t bytes = 0;  // of the file, plus the expanded bytes of each copy it includes
    int height = 0;         // levels of objects, the root's included
};

// Where a loaded file came from and what it used, as last built: the file and its stamp when
// it was read, and the keys of the templates it includes (copied into its tree) and of those it
// references (by their asset).
struct TemplateSource {
    std::string key;  // the asset database's key of the file
    std::filesystem::path file;
    FileStamp stamp;
    std::vector<std::string> includes;
    std::vector<std::string> references;
};

// A loaded template file, kept for the run by the asset database. It is an Object so that a
// TemplateRef to it reads as empty once the database forgets it (tests change the root).
class TemplateAsset final : public Object {
public:
    explicit TemplateAsset(std::string path) : path_(std::move(path)) {}
    // The asset path ("templates/x.json"), or the file path for files outside the assets root.
    const std::string& path() const { return path_; }
    // Null while the file is still being loaded.
    const GameObject* root() const { return root_.get(); }
    void SetRoot(std::unique_ptr<GameObject> root) { root_ = std::move(root); }
    std::unique_ptr<GameObject> TakeRoot() { return std::move(root_); }
    const Expansion& expansion() const { return expansion_; }
    void SetExpansion(const Expansion& expansion) { expansion_ = expansion; }
    const TemplateSource& source() const { return source_; }
    TemplateSource& source() { return source_; }

private:
    std::string path_;
    Expansion expansion_;
    TemplateSource source_;
    std::unique_ptr<GameObject> root_;
};

class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(const TemplateAsset* asset) : asset_(asset ? asset->id() : ObjectId{}) {}

    // The template's root, or null when empty.
    const GameObject* Get() const {
        const TemplateAsset* asset = Asset();
        return asset != nullptr ? asset->root() : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // Throws MissingReferenceError when empty.
    const GameObject& operator*() const;
    const GameObject* operator->() const { return &**this; }
    // The asset path, empty when empty.
    const std::string& path() const;

    const TemplateAsset* Asset() const {
        return static_cast<const TemplateAsset*>(Object::Resolve(asset_));
    }
    ObjectId& idSlot() { return asset_; }
    void Reset() { asset_ = {}; }
    friend bool operator==(const TemplateRef& a, const TemplateRef& b) {
        return a.Asset() == b.Asset();
    }

private:
    ObjectId asset_;
};

template <>
struct FieldTraits<TemplateRef> {
    static constexpr FieldKind kKind = FieldKind::TemplateReference;
    static void Remap(TemplateRef&, const RemapTable&) {}
    static void Read(const nlohmann::json& value, TemplateRef& out, ReadContext& context) {
        if (value.is_null()) {
            out.Reset();
            return;
        }
        out.idSlot() = context.ReadTemplate(value);
    }
    static nlohmann::json Write(const TemplateRef& value) {
        if (value.Asset() == nullptr) {
            return nullptr;
        }
        return {{"asset", value.path()}};
    }
};

}  // namespace sky
