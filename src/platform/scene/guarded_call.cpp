/*
 * Builds one message from an error caught around a callback, logs it, and emits it as a trace
 * event too when tracing is on.
 */
#include "platform/scene/guarded_call.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace sky {

void ReportCallbackError(const Component* component, const char* callback, const char* what) {
    std::string message = std::string(what) + " (in " + callback;
    // Every component a callback runs on sits on an object.
    if (component != nullptr) {
        message += " of " + component->gameObject().Path();
    }
    message += ")";
    Log::Error(message);
    if (Trace::On()) {
        Trace::Emit("error", {{"message", message}});
    }
}

}  // namespace sky
