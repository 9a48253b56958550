/*
 * Gives a thunk's ordinal in hex and decimal: ordinal 16 reads "序号 : 0x00000010 (16)".
 */
#include "views/ThunkText.h"

#include "image/PeImage.h"

#include <cstdio>

std::string OrdinalThunkText(std::uint64_t qwThunk) {
    const std::uint32_t dwOrdinal = GetThunkOrdinal(qwThunk);
    char szText[64];
    std::snprintf(szText, sizeof szText, "序号 : 0x%08X (%d)", dwOrdinal,
                  static_cast<int>(dwOrdinal));
    return szText;
}
