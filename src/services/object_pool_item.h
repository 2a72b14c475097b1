#pragma once
// One pool definition, authored on the pooler.
#include <cstdint>
#include <string>

#include "platform/data/template_ref.h"
#include "services/expand_type.h"

namespace sky {

struct ObjectPoolItem {
    // The pool's key, and the name of every copy made for it.
    std::string tag;
    TemplateRef objectToPool;
    // Copies made when the pools are built.
    std::int32_t amountToPool = 0;
    ExpandType expandType = ExpandType::None;
};

}  // namespace sky
