#pragma once
// How long a child process may run before a test takes it as hung: far above
// what the slowest broken image needs on a slow machine, far below what a walk
// that goes round in circles, or over the same array again for each entry,
// takes. The sanitizers slow everything several times over, so their builds
// allow five times as long.

#if defined(__SANITIZE_ADDRESS__)
#define LUMVEX_HANG_LIMIT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMVEX_HANG_LIMIT_SANITIZED 1
#endif
#endif

#ifdef LUMVEX_HANG_LIMIT_SANITIZED
inline constexpr unsigned kHangLimitSeconds = 300;
#else
inline constexpr unsigned kHangLimitSeconds = 60;
#endif
