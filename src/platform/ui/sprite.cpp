#include "platform/ui/sprite.h"

#include <stb/stb_image.h>

#include <cstring>
#include <map>

#include "platform/core/errors.h"
#include "platform/data/asset_path.h"
#include "platform/data/assets.h"

namespace sky {
namespace {

// Loaded pictures live for the run; the map owns them so that Sprite pointers stay valid.
std::map<std::string, std::unique_ptr<SpriteAsset>, std::less<>>& Library() {
    static std::map<std::string, std::unique_ptr<SpriteAsset>, std::less<>> library;
    return library;
}

std::string PlainName(const std::string& name) {
    std::string plain = name;
    const std::string prefix = "sprites/";
    if (plain.rfind(prefix, 0) == 0) {
        plain = plain.substr(prefix.size());
    }
    if (plain.size() > 4 && plain.compare(plain.size() - 4, 4, ".png") == 0) {
        plain.resize(plain.size() - 4);
    }
    return plain;
}

UiTexture ReadPng(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        throw MissingKeyError("sprite " + path + " (" + stbi_failure_reason() + ")");
    }
    UiTexture texture;
    texture.width = width;
    texture.height = height;
    texture.channels = 4;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    texture.pixels.resize(row * static_cast<std::size_t>(height));
    // PNG rows run top to bottom; the renderer wants them bottom to top.
    for (int y = 0; y < height; ++y) {
        std::memcpy(texture.pixels.data() + row * static_cast<std::size_t>(height - 1 - y),
                    pixels + row * static_cast<std::size_t>(y), row);
    }
    stbi_image_free(pixels);
    return texture;
}

}  // namespace

Sprite Sprite::Load(const std::string& name) {
    const std::string plain = PlainName(name);
    auto& library = Library();
    if (auto it = library.find(plain); it != library.end()) {
        return Sprite(it->second.get());
    }
    // Appended, not joined with +: GCC 12 takes that chain for an out-of-bounds copy.
    std::string assetPath = "sprites/";
    assetPath.append(plain).append(".png");
    // From the assets root like every other file, and never from outside it.
    const AssetPath resolved = ResolveAssetPath(Assets::Get().root(), assetPath);
    if (resolved.file.empty() || resolved.normal.rfind("sprites/", 0) != 0) {
        throw MissingKeyError("sprite " + assetPath + " (not a picture of the sprites folder)");
    }
    auto asset = std::make_unique<SpriteAsset>(SpriteAsset{plain, ReadPng(resolved.file.string())});
    const SpriteAsset* loaded = asset.get();
    library.emplace(plain, std::move(asset));
    return Sprite(loaded);
}

Sprite Sprite::Add(const std::string& name, UiTexture texture) {
    auto& slot = Library()[PlainName(name)];
    if (slot) {
        // Sprites handed out earlier keep pointing at the same asset and see the new picture.
        const std::uint64_t version = slot->texture.version + 1;
        slot->texture = std::move(texture);
        slot->texture.version = version;
    } else {
        slot = std::make_unique<SpriteAsset>(SpriteAsset{PlainName(name), std::move(texture)});
    }
    return Sprite(slot.get());
}

const std::string& Sprite::name() const {
    static const std::string kNone;
    return asset_ ? asset_->name : kNone;
}

void FieldTraits<Sprite>::Read(const nlohmann::json& value, Sprite& out, ReadContext& context) {
    if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
        out = Sprite();
        return;
    }
    if (!value.is_string()) {
        context.Fail("expected the name of a sprite");
    }
    try {
        out = Sprite::Load(value.get<std::string>());
    } catch (const MissingKeyError&) {
        context.Fail("no sprite \"" + value.get<std::string>() + "\" in assets/sprites");
    }
}

nlohmann::json FieldTraits<Sprite>::Write(const Sprite& value) {
    if (!value) {
        return nullptr;
    }
    return value.name();
}

}  // namespace sky
