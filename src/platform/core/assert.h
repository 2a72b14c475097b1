#pragma once
// SKY_ASSERT(condition, message): the tier for programming errors, beside the named errors of
// errors.h. A failed assertion is a bug in the code, never something bad data or a player can
// cause, so it is not caught and carried on from: it prints the condition, the message and the
// place on standard error and aborts, in every build (the checks guard against memory errors
// that would otherwise pass silently in a release build, and cost a compare each).
//
// Errors the game survives or that data can raise (a missing key, a level that cannot be used)
// stay exceptions: the frame loop's guard handles them.
#include <string_view>

namespace sky {

[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file,
                               int line) noexcept;

}  // namespace sky

// The message is evaluated only when the condition fails.
#define SKY_ASSERT(condition, message)  \
    ((condition) ? static_cast<void>(0) \
                 : ::sky::AssertFailed(#condition, (message), __FILE__, __LINE__))
