#include "platform/ui/button.h"

#include "platform/data/type_registry.h"

namespace sky {
namespace {

const auto kDeclared = DeclareType<Button, Behaviour>("Button")
                           .Field("interactable", &Button::interactable)
                           .Field("onClick", &Button::onClick);

}  // namespace

void Button::Click() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

}  // namespace sky
