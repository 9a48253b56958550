#pragma once
// The product's fixed texts, and the maker's details that the build sets.

#include "app/ProductName.h"

// The build defines these from its cache variables (see CMakeLists.txt).
#if !defined(LUMVEX_WEB_PAGE) || !defined(LUMVEX_MAIL_ADDRESS) || !defined(LUMVEX_LEGAL_NOTICE) || \
    !defined(LUMVEX_MOTTO)
#error "the maker's details are set by the build"
#endif

namespace product {
inline constexpr const char* kWebPage = LUMVEX_WEB_PAGE;
inline constexpr const char* kMailAddress = LUMVEX_MAIL_ADDRESS;
inline constexpr const char* kLegalNotice = LUMVEX_LEGAL_NOTICE;
inline constexpr const char* kMotto = LUMVEX_MOTTO;
} // namespace product
