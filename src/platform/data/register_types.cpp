/*
 * Installs CopyTemplateTree as the tree copier, unless BeginFolder returns false, in which case
 * nothing is changed.
 */
#include "platform/data/register_types.h"

#include "platform/data/template_copy.h"
#include "platform/data/type_registry.h"
#include "platform/scene/tree_copier.h"

namespace sky {

void RegisterDataTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("platform/data")) {
        return;
    }
    InstallTreeCopier(&CopyTemplateTree);
}

}  // namespace sky
