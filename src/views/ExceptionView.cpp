/*
 * Lists the exception directory, one row per RUNTIME_FUNCTION, with the code range as value and
 * the decoded unwind header as note. ShowExceptionTable first makes sure the directory exists and
 * its format is one the walk can decode. It then takes the number of entries, reads them one by
 * one and ends with the row for a walk that was cut short.
 */
#include "image/ExceptionWalk.h"
#include "views/DirectoryText.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <array>
#include <cstdio>
#include <string>

using namespace pe;

namespace {
constexpr std::array<FlagText, 3> kUnwindFlagNames = {{
    {unwind_info::kFlagExceptionHandler, "EHANDLER"},
    {unwind_info::kFlagTerminationHandler, "UHANDLER"},
    {unwind_info::kFlagChainInfo, "CHAININFO"},
}};

// Frame register numbers as the unwind codes count them; 0 with a frame
// offset of 0 means the function keeps no frame pointer.
constexpr std::array<const char*, 16> kRegisterNames = {
    "RAX", "RCX", "RDX", "RBX", "RSP", "RBP", "RSI", "RDI",
    "R8",  "R9",  "R10", "R11", "R12", "R13", "R14", "R15",
};

constexpr const char* kUnwindLabel = "展开信息(UNWIND_INFO)";

std::string UnwindNote(const CPeImage& image, std::uint32_t dwUnwindInfo) {
    // An unwind header that cannot be read costs only the note; the row with its code range is
    // still shown.
    auto header = GetUnwindInfoHeader(image, dwUnwindInfo);
    if (!header)
        return FormatNote(kUnwindLabel, kUnreadableCell);
    std::string strFlags = FormatFlagList(header->byFlags, kUnwindFlagNames);
    if (strFlags.empty())
        strFlags = "无";
    // Register 0 is also RAX, so the number alone cannot mean "none": register 0 with a nonzero
    // offset shows RAX, and only both at zero show 无. The number indexes kRegisterNames and must
    // be 0 to 15.
    const bool bFrame = header->byFrameRegister != 0 || header->byFrameOffset != 0;
    char szDetail[192];
    std::snprintf(szDetail, sizeof szDetail,
                  "版本 %u, 标志 : %s, 序言大小 : 0x%02X, 展开码个数 : %u, 帧寄存器 : %s, "
                  "帧偏移 : 0x%X",
                  header->byVersion, strFlags.c_str(), header->bySizeOfProlog,
                  header->byCountOfCodes, bFrame ? kRegisterNames[header->byFrameRegister] : "无",
                  header->byFrameOffset * unwind_info::kFrameOffsetScale);
    return FormatNote(kUnwindLabel, szDetail);
}

// "0x%08X - 0x%08X, 0x%08X": the code range, then the UNWIND_INFO's RVA.
std::string EntryValue(const CRuntimeFunction& function) {
    // The text takes 35 characters, three numbers of 10 and 5 for the separators, so 64 bytes hold
    // it with its terminator.
    char szValue[64];
    std::snprintf(szValue, sizeof szValue, "0x%08X - 0x%08X, 0x%08X", function.dwBeginAddress,
                  function.dwEndAddress, function.dwUnwindInfoAddress);
    return szValue;
}
} // namespace

// One row per RUNTIME_FUNCTION. Other machines lay the table out otherwise
// (ARM64 packs its unwind data into the entries): one row says so.
int CPeListCtrl::ShowExceptionTable() {
    const CPeImage& image = GetImage();
    ImagePos directory = GetExceptionDirectory(image);
    if (!directory)
        return 0;
    // This must come before the walk, which would otherwise read another machine's entries as
    // RUNTIME_FUNCTION. The row made here counts, so the result is 1.
    if (!IsExceptionTableDecoded(image)) {
        auto machine = image.Reader().Field(*image.GetFileHeader(), file_header::kMachine);
        char szNote[128];
        std::snprintf(szNote, sizeof szNote, "机器类型 0x%04X 的异常表格式未解码",
                      machine.value_or(0));
        AddRow({FormatFileAddress(image, *directory), FormatAddress(*directory),
                "RUNTIME_FUNCTION  ExceptionTable[]", kNestedValue, szNote});
        return 1;
    }
    WalkCut cut;
    const std::int32_t nCount = GetRuntimeFunctionCount(image, &cut);
    // One more than the entries, for the row that AddWalkCutRow may add; that row is not part of
    // the returned count.
    ReserveRows(static_cast<std::size_t>(nCount) + 1);
    for (std::int32_t i = 0; i < nCount; ++i) {
        auto function = GetRuntimeFunction(image, i);
        if (!function)
            break;
        char szDefinition[64];
        std::snprintf(szDefinition, sizeof szDefinition, "RUNTIME_FUNCTION  [%d]", i);
        AddRow({FormatFileAddress(image, function->dwPos), FormatAddress(function->dwPos),
                szDefinition, EntryValue(*function),
                UnwindNote(image, function->dwUnwindInfoAddress)});
    }
    AddWalkCutRow(cut);
    return nCount;
}
