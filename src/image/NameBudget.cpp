/*
 * Measures what showing a name reads and adds it to a capped total.
 */
#include "image/NameBudget.h"

#include "image/WalkLimits.h"

#include <algorithm>

std::uint64_t NameBytesRead(const CImageReader& reader, std::uint64_t qwPos) {
    if (auto text = reader.Text(qwPos, kMaxShownNameLength))
        return text->strText.size();
    return std::min<std::uint64_t>(reader.ItemsThatFit(qwPos, 1), kMaxShownNameLength + 1);
}

bool CNameBudget::Take(std::uint64_t cb) {
    // m_cbTaken never passes the limit, so this cannot wrap, while adding a huge cb could.
    if (cb > walk_limits::kMaxNameBytesInDirectory - m_cbTaken)
        return false;
    m_cbTaken += cb;
    return true;
}
