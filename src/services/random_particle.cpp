/*
 * Declares the fields of RandomParticle through a namespace-scope constant, so the declaration is
 * made when that constant is initialised, with no explicit call.
 */
#include "services/random_particle.h"

#include "platform/data/field_traits.h"
#include "platform/data/record.h"
#include "platform/data/type_registry.h"

namespace sky {
namespace {

const auto kDeclared = DeclareRecord<RandomParticle>("RandomParticle")
                           .Field("particleKey", &RandomParticle::particleKey)
                           .Field("particleSystems", &RandomParticle::particleSystems);

}  // namespace
}  // namespace sky
