#pragma once
// The local calendar time of a time stamp. POSIX: the zone TZ names now (read
// again on every call). Windows: the system's time zone (Wine takes it from
// the host's), as every Windows program shows local time.

#include <ctime>

// false when the system cannot express the time.
bool ToLocalTime(std::time_t tValue, std::tm& tmLocal);
