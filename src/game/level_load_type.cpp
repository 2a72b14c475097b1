#include "game/level_load_type.h"

#include "platform/data/field_traits.h"

namespace sky {
namespace {

const bool kDeclared = [] {
    DeclareEnum<LevelLoadType>({{"FirstEnter", 0}, {"NextLevel", 1}, {"Restart", 2}});
    return true;
}();

}  // namespace

std::string_view LevelLoadTypeName(LevelLoadType type) {
    switch (type) {
        case LevelLoadType::FirstEnter:
            return "FirstEnter";
        case LevelLoadType::NextLevel:
            return "NextLevel";
        case LevelLoadType::Restart:
            return "Restart";
    }
    return "Unknown";
}

}  // namespace sky
