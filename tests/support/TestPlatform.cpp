/*
 * Wraps the process id and the TZ variable for both platforms; on Windows the two zone calls
 * change nothing.
 */
#include "TestPlatform.h"

#include <cstdlib>
#include <ctime>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

std::uint32_t OwnProcessId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<std::uint32_t>(getpid());
#endif
}

bool UseTestTimeZone([[maybe_unused]] const char* pszZone) {
#ifdef _WIN32
    return false;
#else
    setenv("TZ", pszZone, 1);
    // Makes the C library reread TZ.
    tzset();
    return true;
#endif
}

void RestoreTestTimeZone([[maybe_unused]] const std::optional<std::string>& strOldZone) {
#ifndef _WIN32
    // No value means TZ was unset, which is not the same as empty.
    if (strOldZone)
        setenv("TZ", strOldZone->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
#endif
}
