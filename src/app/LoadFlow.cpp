/*
 * Turns an image source, either a file path or a process memory range, into a load attempt and the
 * texts that report it. LoadImageSource clears the views first, lets RunLoader pick the loader by
 * the source's kind, then has RequestText word the request. The loader's result alone decides
 * which outcome text is appended.
 */
#include "app/LoadFlow.h"

#include "image/PeImage.h"
#include "taskmgr/MemoryAnalysisText.h"

namespace {
const char* const kFileRequestText = "[文件路径 : ";
const char* const kFileRequestEnd = "] ";
const char* const kFileFailureText = "路径不存在或不是标准得Pe文件!";
const char* const kFileFailureCaption = "--->加载文件失败<---";
const char* const kFileSuccessText = " !!!!加载成功!!!!";

std::int32_t RunLoader(const CImageSource& source, CPeImage& image) {
    switch (source.eKind) {
    case ImageSourceKind::File:
        return image.LoadFile(source.strPath.c_str());
    case ImageSourceKind::ProcessMemory:
        return image.LoadProcessMemory(source.dwProcessId, source.qwBase, source.dwSize);
    case ImageSourceKind::None:
        break;
    }
    // Reached without a loader, as for None: the image is released, and -1 makes the report a
    // failure.
    image.Release();
    return -1;
}

std::string RequestText(const CImageSource& source) {
    // Any other kind, None included, is worded as a file request.
    if (source.eKind == ImageSourceKind::ProcessMemory)
        return MemoryRequestText(source.dwProcessId, source.qwBase, source.dwSize,
                                 source.strModuleName);
    return std::string(kFileRequestText) + source.strPath + kFileRequestEnd;
}
} // namespace

CLoadReport LoadImageSource(const CImageSource& source, CPeImage& image,
                            std::string_view strBaseTitle, const ClearViews& clearViews) {
    if (clearViews)
        clearViews();
    const bool bMemory = source.eKind == ImageSourceKind::ProcessMemory;
    CLoadReport report;
    report.m_nResult = RunLoader(source, image);
    report.m_strStatus = RequestText(source);
    // Taken before the outcome is appended, so a process source stays the bare request text.
    report.m_strSource = bMemory ? report.m_strStatus : source.strPath;
    report.m_strTitle = strBaseTitle;
    if (report.IsLoaded()) {
        report.m_strTitle += " [" + report.m_strSource + "]";
        report.m_strStatus += bMemory ? kMemorySuccessText : kFileSuccessText;
        return report;
    }
    report.m_strStatus += bMemory ? kMemoryFailureText : kFileFailureText;
    report.m_bShowBox = true;
    report.m_strBoxText = report.m_strStatus;
    report.m_strBoxCaption = bMemory ? "" : kFileFailureCaption;
    return report;
}
