#include "listctrl/ListCommandTexts.h"

std::string FormatFindNotFound(std::string_view strFindText) {
    // Put together rather than printf'd: the find text may hold '%'.
    std::string strMessage = "查找内容 \"";
    strMessage += strFindText;
    strMessage += "\" \r\n没有找到!!!!";
    return strMessage;
}
