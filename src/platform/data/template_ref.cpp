/*
 * Defines what an empty TemplateRef does: dereferencing it throws, while asking for its path gives
 * an empty string.
 */
#include "platform/data/template_ref.h"

namespace sky {

const GameObject& TemplateRef::operator*() const {
    const GameObject* root = Get();
    if (root == nullptr) {
        throw MissingReferenceError(asset_ ? "the template is no longer loaded"
                                           : "the template reference is empty");
    }
    return *root;
}

const std::string& TemplateRef::path() const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string kNone;
    const TemplateAsset* asset = Asset();
    return asset != nullptr ? asset->path() : kNone;
}

}  // namespace sky
