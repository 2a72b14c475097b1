#pragma once
// The one guard around every callback that game code runs: lifecycle hooks, routines, tween
// callbacks, trigger and contact reports, animator hooks, particle callbacks, UI clicks and
// input-script operations. Its policy:
// - a DataError (a level, template or asset file that cannot be used) passes through: it ends
//   the run with exit code 3 naming the file and the place, so nothing half-loaded plays on;
// - any other error abandons the rest of that callback, is logged and traced as "error", and
//   the frame goes on.
#include <exception>

#include "platform/core/errors.h"

namespace sky {

class Component;

// Logs and traces an error caught around a callback: "what (in callback of Path/To/Object)".
void ReportCallbackError(const Component* component, const char* callback, const char* what);

// Runs call under the policy above; true when it returned normally.
template <class F>
bool GuardedCall(const Component* component, const char* callback, F&& call) {
    try {
        call();
        return true;
    } catch (const DataError&) {
        throw;
    } catch (const std::exception& error) {
        ReportCallbackError(component, callback, error.what());
    } catch (...) {
        ReportCallbackError(component, callback, "unknown error");
    }
    return false;
}

}  // namespace sky
