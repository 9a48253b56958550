#include "listctrl/CellCap.h"

namespace {
// Where a text longer than the cap is cut: at the cap, or before the UTF-8
// sequence the cap would split.
std::size_t CutPosition(std::string_view text) {
    std::size_t cb = kMaxCellBytes;
    // Continuation bytes are 10xxxxxx; a sequence has at most three of them.
    for (int i = 0; i < 3 && cb > 0 && (static_cast<unsigned char>(text[cb]) & 0xC0) == 0x80; ++i)
        --cb;
    return cb;
}
} // namespace

std::string_view CapCellText(std::string_view text, std::string& strOwned) {
    if (text.size() <= kMaxCellBytes)
        return text;
    strOwned.assign(text.substr(0, CutPosition(text)));
    strOwned.append(kCellCutMark);
    return strOwned;
}

void CapCellText(std::string& strText) {
    if (strText.size() <= kMaxCellBytes)
        return;
    strText.resize(CutPosition(strText));
    strText.append(kCellCutMark);
}
