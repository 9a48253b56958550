#include "cmn/platform/LocalTime.h"

bool ToLocalTime(std::time_t tValue, std::tm& tmLocal) {
    // localtime_r need not read TZ again; tzset makes a changed zone count.
    tzset();
    return localtime_r(&tValue, &tmLocal) != nullptr;
}
