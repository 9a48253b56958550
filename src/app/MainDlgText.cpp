/*
 * Builds the main dialog's texts from fixed wording, product constants and the numbers passed in.
 */
#include "app/MainDlgText.h"

#include "app/ProductInfo.h"

namespace {
const char* const kWelcomeText = "欢迎使用该软件。关于该软件的最新动态请访问: ";
const char* const kListCountText = "列表个数 : ";
const char* const kPictureSizeText = "图片 : %1 x %2";
} // namespace

std::string BaseTitle() {
    return std::string(product::kName) + " " + product::kVersion;
}

std::string WelcomeText() {
    return std::string(kWelcomeText) + product::kWebPage;
}

std::string ListCountText(int nCount) {
    return kListCountText + std::to_string(nCount);
}

std::string PictureSizeText(int nWidth, int nHeight) {
    std::string strText = kPictureSizeText;
    // Both markers must stay in the template, since replace throws when find gives npos. 640 and
    // 480 give "图片 : 640 x 480".
    strText.replace(strText.find("%1"), 2, std::to_string(nWidth));
    strText.replace(strText.find("%2"), 2, std::to_string(nHeight));
    return strText;
}
