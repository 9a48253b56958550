#pragma once
// The local calendar time of a time stamp, in the zone the environment names
// now (TZ is read again on every call).

#include <ctime>

// false when the system cannot express the time.
bool ToLocalTime(std::time_t tValue, std::tm& tmLocal);
