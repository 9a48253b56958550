#include "cmn/platform/LocalTime.h"

#include <cstdint>
#include <windows.h>

namespace {
// Seconds from 1601, the FILETIME epoch, to 1970, in 100 ns ticks.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;
} // namespace

// The system's time zone, with the rules of the stamp's own year, as every
// Windows program shows local time; the C runtime's TZ rules know no zone
// names and would take "Asia/Shanghai" for UTC.
bool ToLocalTime(std::time_t tValue, std::tm& tmLocal) {
    const std::int64_t llTicks =
        static_cast<std::int64_t>(tValue) * kTicksPerSecond + kUnixEpochTicks;
    FILETIME ftUtc{};
    ftUtc.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(llTicks) & 0xFFFFFFFFu);
    ftUtc.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(llTicks) >> 32);
    SYSTEMTIME stUtc{};
    SYSTEMTIME stLocal{};
    if (!FileTimeToSystemTime(&ftUtc, &stUtc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &stUtc, &stLocal))
        return false;
    tmLocal = std::tm{};
    tmLocal.tm_year = stLocal.wYear - 1900;
    tmLocal.tm_mon = stLocal.wMonth - 1;
    tmLocal.tm_mday = stLocal.wDay;
    tmLocal.tm_hour = stLocal.wHour;
    tmLocal.tm_min = stLocal.wMinute;
    tmLocal.tm_sec = stLocal.wSecond;
    tmLocal.tm_wday = stLocal.wDayOfWeek;
    tmLocal.tm_isdst = -1;
    return true;
}
