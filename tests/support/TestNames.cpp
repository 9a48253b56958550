#include "TestNames.h"

std::string TestName(std::string_view text) {
    if (text.empty())
        return "empty";
    std::string strName;
    for (const char ch : text) {
        const bool bAlnum =
            (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
        strName += bAlnum ? ch : '_';
    }
    return strName;
}
