/*
 * Invokes the click event only while the button is interactable.
 */
#include "platform/ui/button.h"

namespace sky {
void Button::Click() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

}  // namespace sky
