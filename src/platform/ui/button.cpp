#include "platform/ui/button.h"

#include "platform/data/type_registry.h"

namespace sky {
void Button::Click() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

}  // namespace sky
