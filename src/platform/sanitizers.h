#pragma once

// OSTREL_UNDER_ASAN is 1 in AddressSanitizer builds (GCC and clang), whose runtime needs
// room that sandboxes and resource limits would otherwise take away.
#if defined(__SANITIZE_ADDRESS__)
#define OSTREL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTREL_UNDER_ASAN 1
#endif
#endif
