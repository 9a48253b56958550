#include "cmn/platform/CNumber.h"

#include <cstdlib>
#include <locale.h>

namespace {
_locale_t CNumericLocale() {
    // Made once and kept for the life of the program.
    static const _locale_t s_locale = _create_locale(LC_NUMERIC, "C");
    return s_locale;
}
} // namespace

double ParseCDouble(const char* pszText) {
    const _locale_t locale = CNumericLocale();
    if (locale == nullptr)
        return std::strtod(pszText, nullptr);
    return _strtod_l(pszText, nullptr, locale);
}
