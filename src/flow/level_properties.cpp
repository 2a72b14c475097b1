#include "flow/level_properties.h"

#include "platform/data/record.h"

namespace sky {
namespace {

const auto kDeclared = DeclareRecord<LevelProperties>("LevelProperties")
                           .Field("level", &LevelProperties::level)
                           .Field("perLevel", &LevelProperties::perLevel)
                           .Field("changedProperties", &LevelProperties::changedProperties)
                           .Field("intValue", &LevelProperties::intValue)
                           .Field("floatValue", &LevelProperties::floatValue)
                           .Field("stringValue", &LevelProperties::stringValue);

}  // namespace
}  // namespace sky
