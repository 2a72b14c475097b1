#pragma once

// SKYHOOK_ADDRESS_SANITIZER is defined in a build under AddressSanitizer: GCC names it with a
// macro, clang answers through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define SKYHOOK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYHOOK_ADDRESS_SANITIZER 1
#endif
#endif
