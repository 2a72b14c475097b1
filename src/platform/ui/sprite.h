#pragma once
// Sprites: pictures from assets/sprites/<name>.png, loaded once and kept for the run. A Sprite
// is a small value (a pointer to the loaded picture), so images copy and compare it freely; an
// empty one draws a plain colour.
#include <memory>
#include <string>

#include "platform/data/field_traits.h"
#include "platform/ui/ui_draw_list.h"

namespace sky {

struct SpriteAsset {
    std::string name;
    UiTexture texture;
};

class Sprite {
public:
    Sprite() = default;
    explicit Sprite(const SpriteAsset* asset) : asset_(asset) {}

    // The sprite of assets/sprites/<name>.png (".png" may be given). Throws MissingKeyError
    // when there is no such picture or it cannot be read.
    static Sprite Load(const std::string& name);
    // A sprite made in code (tests, generated pictures); replaces one of the same name.
    static Sprite Add(const std::string& name, UiTexture texture);

    explicit operator bool() const { return asset_ != nullptr; }
    const UiTexture* texture() const { return asset_ ? &asset_->texture : nullptr; }
    const std::string& name() const;
    bool operator==(const Sprite&) const = default;

private:
    const SpriteAsset* asset_ = nullptr;
};

// Authored as the sprite's name ("coin"); null or "" for none.
template <>
struct FieldTraits<Sprite> {
    static constexpr FieldKind kKind = FieldKind::String;
    static void Remap(Sprite&, const RemapTable&) {}
    static void Read(const nlohmann::json& value, Sprite& out, ReadContext& context);
    static nlohmann::json Write(const Sprite& value);
};

}  // namespace sky
