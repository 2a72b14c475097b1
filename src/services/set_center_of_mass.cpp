#include "services/set_center_of_mass.h"

#include "platform/data/type_registry.h"
#include "platform/physics/rigidbody.h"

namespace sky {
namespace {

const auto kDeclared = DeclareType<SetCenterOfMass, Behaviour>("SetCenterOfMass")
                           .Field("rb", &SetCenterOfMass::rb)
                           .Field("newCenterOfMass", &SetCenterOfMass::newCenterOfMass);

}  // namespace

void SetCenterOfMass::Awake() {
    rb->SetCenterOfMass(newCenterOfMass);
}

}  // namespace sky
