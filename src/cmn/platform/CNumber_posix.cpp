#include "cmn/platform/CNumber.h"

#include <cstdlib>
#include <locale.h>

namespace {
locale_t CNumericLocale() {
    // Made once and kept for the life of the program.
    static const locale_t s_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return s_locale;
}
} // namespace

double ParseCDouble(const char* pszText) {
    const locale_t locale = CNumericLocale();
    if (locale == static_cast<locale_t>(0))
        return std::strtod(pszText, nullptr);
    return strtod_l(pszText, nullptr, locale);
}
