#pragma once
// The few calls of the tests that differ between POSIX and Windows.

#include <cstdint>
#include <optional>
#include <string>

// The test's own process id.
std::uint32_t OwnProcessId();

// Sets TZ to a POSIX zone ("CST-8") for the C library's local time and returns
// true; false on Windows, where local time is the system's zone and TZ has no
// say (cmn/platform/LocalTime.h).
bool UseTestTimeZone(const char* pszZone);
// Puts TZ back as it was (unset for none).
void RestoreTestTimeZone(const std::optional<std::string>& strOldZone);
