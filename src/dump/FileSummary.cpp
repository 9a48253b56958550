/*
 * Gathers the facts of one file into a CFileSummary and renders that as a tab-separated or a JSON
 * line. SummarizeFile tries the file as a PE image first; if that fails it opens it as plain bytes
 * and takes only size and hashes. Two flags steer both renderers: bRead decides whether the size
 * is shown, bImage whether the image's fields are. The titles in SummaryColumns, the values in
 * Cells and the keys in SummaryLineJson are separate lists in one order, so a new column has to go
 * into all three.
 */
#include "FileSummary.h"

#include "DumpJson.h"
#include "DumpText.h"

#include "cmn/platform/FileRead.h"
#include "image/Authenticode.h"
#include "image/FileContent.h"
#include "image/FileInformation.h"

#include <algorithm>
#include <array>
#include <cstdio>

using namespace pe;

namespace {
struct CName {
    std::uint32_t dwValue;
    const char* pszName;
};
constexpr std::array<CName, 8> kMachines{{{0x014C, "i386"},
                                          {0x8664, "amd64"},
                                          {0x01C0, "arm"},
                                          {0x01C4, "armnt"},
                                          {0xAA64, "arm64"},
                                          {0x0200, "ia64"},
                                          {0x0166, "mips"},
                                          {0x01F0, "powerpc"}}};
constexpr std::array<CName, 12> kSubsystems{{{1, "native"},
                                             {2, "windows-gui"},
                                             {3, "windows-cui"},
                                             {5, "os2-cui"},
                                             {7, "posix-cui"},
                                             {9, "windows-ce-gui"},
                                             {10, "efi-application"},
                                             {11, "efi-boot-service-driver"},
                                             {12, "efi-runtime-driver"},
                                             {13, "efi-rom"},
                                             {14, "xbox"},
                                             {16, "windows-boot-application"}}};
constexpr std::uint32_t kDllFlag = 0x2000;

// A value missing from the table comes out as hexadecimal padded to nDigits: subsystem 4 is not
// listed and gives "0x0004". An empty table therefore formats every value that way.
template <std::size_t N>
std::string NameOf(std::uint32_t dwValue, const std::array<CName, N>& names, int nDigits) {
    for (const CName& name : names)
        if (name.dwValue == dwValue)
            return name.pszName;
    char szText[16];
    std::snprintf(szText, sizeof szText, "0x%0*X", nDigits, dwValue);
    return szText;
}

void AddDigests(CFileSummary& summary, const CFileContent& content) {
    summary.qwSize = content.Size();
    auto digests = ComputeContentDigests(content, kDigestSha256 | kDigestMd5);
    // On failure the load text set by the caller is replaced and bRead is not set, so the size
    // stored above does not show in the line.
    if (!digests) {
        summary.strLoad = "cannot be read";
        return;
    }
    summary.bRead = true;
    summary.strSha256 = digests->strSha256;
    summary.strMd5 = digests->strMd5;
}

// Adds up the thunks of each import descriptor, so a DLL named by two descriptors counts with
// both.
std::int64_t CountFunctions(const CPeImage& image) {
    ImportDescriptorList descriptors;
    image.GetImportDescriptors(descriptors);
    std::int64_t nCount = 0;
    std::vector<std::uint64_t> thunks;
    for (std::uint32_t dwDescriptor : descriptors) {
        // The original thunks are preferred because binding can overwrite the first thunk array
        // with addresses; some linkers leave the original array out, hence the fallback.
        ImagePos array = image.GetOriginalFirstThunkArray(dwDescriptor);
        if (!array)
            array = image.GetFirstThunkArray(dwDescriptor);
        nCount += image.GetThunkValues(array, thunks);
    }
    return nCount;
}

void AddImageFields(CFileSummary& summary, const CPeImage& image) {
    const CImageReader& reader = image.Reader();
    summary.bImage = true;
    const ImagePos fileHeader = image.GetFileHeader();
    const ImagePos optional = image.GetOptionalHeader();
    // A missing header gives no value, and the callers' value_or(0) turns that into zero: the
    // machine then reads "0x0000" and the time 1970-01-01T00:00:00Z.
    auto field = [&](ImagePos record, CField f) {
        return record ? reader.Field(*record, f) : std::nullopt;
    };
    summary.strMachine = NameOf(field(fileHeader, file_header::kMachine).value_or(0), kMachines, 4);
    const std::uint32_t dwMagic = field(optional, optional_header::kMagic).value_or(0);
    summary.strFormat = dwMagic == 0x10B   ? "PE32"
                        : dwMagic == 0x20B ? "PE32+"
                                           : NameOf(dwMagic, std::array<CName, 0>{}, 4);
    summary.strTimeStamp = IsoUtcTime(field(fileHeader, file_header::kTimeDateStamp).value_or(0));
    summary.strSubsystem =
        NameOf(field(optional, optional_header::kSubsystem).value_or(0), kSubsystems, 4);
    // Only the DLL flag is looked at, so a driver or EFI image without it is a "program" too.
    summary.strType = (field(fileHeader, file_header::kCharacteristics).value_or(0) & kDllFlag) != 0
                          ? "dll"
                          : "program";
    // Here and for the DLLs and exports below, a negative result is shown as 0.
    summary.nSections = std::max(image.GetSectionCount(), 0);
    ImportDescriptorList descriptors;
    summary.nDlls = std::max(image.GetImportDescriptors(descriptors), 0);
    summary.nFunctions = CountFunctions(image);
    std::vector<std::uint32_t> exports;
    summary.nExports = std::max(image.GetExportFunctionRvas(exports), 0);

    const CFileFacts facts = GetFileFacts(image, kDigestSha256 | kDigestMd5);
    summary.qwSize = facts.qwSize;
    if (facts.digests) {
        summary.bRead = true;
        summary.strSha256 = facts.digests->strSha256;
        summary.strMd5 = facts.digests->strMd5;
    } else {
        // The image's fields stay filled in, so a line can carry them and still say that the file
        // cannot be read.
        summary.strLoad = "cannot be read";
    }
    summary.strImphash = facts.strImphash;
    // The highest entropy of any section, rounded to three decimals: 6.1 and 7.12345 give "7.123".
    // Without sections the text is not set, which is told apart from an entropy of zero.
    if (!facts.sections.empty()) {
        double dMax = 0.0;
        for (const CSectionEntropy& section : facts.sections)
            dMax = std::max(dMax, section.dEntropy);
        char szText[32];
        std::snprintf(szText, sizeof szText, "%.3f", dMax);
        summary.strMaxEntropy = szText;
    }
    summary.qwOverlay = facts.overlay ? facts.overlay->qwSize : 0;
    // One call gives both columns: the state is returned and the signer is written through the
    // pointer.
    summary.strSignature = SignatureStateText(FirstSignatureState(image, &summary.strSigner));
}

// The cells in the order of SummaryColumns: five that any file has, then fourteen for an image, 19
// in all. Nothing checks the match, so a cell out of place would land under the wrong title.
std::vector<std::string> Cells(const CFileSummary& s) {
    auto number = [](auto n) { return std::to_string(n); };
    std::vector<std::string> cells{s.strPath, s.strLoad, s.bRead ? number(s.qwSize) : "",
                                   s.strSha256, s.strMd5};
    if (!s.bImage) {
        // Pads with empty cells, so that a line without an image has as many tabs as the others.
        cells.resize(SummaryColumns().size());
        return cells;
    }
    for (std::string strCell :
         {s.strMachine, s.strFormat, s.strTimeStamp, s.strSubsystem, s.strType, number(s.nSections),
          number(s.nDlls), number(s.nFunctions), number(s.nExports), s.strImphash, s.strSignature,
          s.strSigner, s.strMaxEntropy, number(s.qwOverlay)})
        cells.push_back(std::move(strCell));
    return cells;
}
} // namespace

// The reason goes into the load column; the other fields keep their defaults.
CFileSummary SummarizeNonFile(const std::string& strPath, const std::string& strWhy) {
    CFileSummary summary;
    summary.strPath = strPath;
    summary.strLoad = strWhy;
    return summary;
}

CFileSummary SummarizeFile(const std::string& strPath) {
    CFileSummary summary;
    summary.strPath = strPath;
    CPeImage image;
    // Zero is success here; any other result sends the file on to be hashed as plain bytes.
    if (image.LoadFile(strPath.c_str()) == 0) {
        AddImageFields(summary, image);
        return summary;
    }
    // No image: its bytes are still worth their hashes.
    auto pFile = std::make_unique<CReadFile>();
    if (!pFile->Open(strPath.c_str())) {
        summary.strLoad = "cannot be read";
        return summary;
    }
    // Set before AddDigests, which replaces it when the bytes cannot be read.
    summary.strLoad = "no PE image";
    AddDigests(summary, *FileContentOf(std::move(pFile)));
    return summary;
}

const std::vector<const char*>& SummaryColumns() {
    // Built once, at the first call. The language makes that initialization thread-safe, which
    // matters because the summary workers get here through Cells.
    static const std::vector<const char*> columns{
        "path",      "load",      "size",   "sha256",      "md5",    "machine",   "format",
        "timestamp", "subsystem", "type",   "sections",    "dlls",   "functions", "exports",
        "imphash",   "signature", "signer", "max_entropy", "overlay"};
    return columns;
}

std::string SummaryHeaderTsv() {
    std::string strLine;
    for (const char* pszColumn : SummaryColumns()) {
        if (!strLine.empty())
            strLine.push_back('\t');
        strLine += pszColumn;
    }
    return strLine + "\n";
}

std::string SummaryLineTsv(const CFileSummary& summary) {
    std::string strLine;
    // A flag, not the test for an empty line that the header uses: an empty first cell must still
    // be followed by its tab.
    bool bFirst = true;
    for (const std::string& strCell : Cells(summary)) {
        if (!bFirst)
            strLine.push_back('\t');
        bFirst = false;
        strLine += EscapeText(strCell);
    }
    return strLine + "\n";
}

std::string SummaryLineJson(const CFileSummary& s) {
    // The ordered type keeps the keys as inserted, so they follow the column order instead of
    // being sorted.
    nlohmann::ordered_json line;
    line["path"] = s.strPath;
    line["load"] = s.strLoad;
    // Null for an unread file, where a 0 would look like an empty one.
    line["size"] = s.bRead ? nlohmann::ordered_json(s.qwSize) : nlohmann::ordered_json();
    line["sha256"] = s.strSha256;
    line["md5"] = s.strMd5;
    // Without an image these keys are left out altogether, unlike the tab-separated line, which
    // keeps their empty cells.
    if (s.bImage) {
        line["machine"] = s.strMachine;
        line["format"] = s.strFormat;
        line["timestamp"] = s.strTimeStamp;
        line["subsystem"] = s.strSubsystem;
        line["type"] = s.strType;
        line["sections"] = s.nSections;
        line["dlls"] = s.nDlls;
        line["functions"] = s.nFunctions;
        line["exports"] = s.nExports;
        line["imphash"] = s.strImphash;
        line["signature"] = s.strSignature;
        line["signer"] = s.strSigner;
        // Parsed back from the rounded text, so both formats give the same three decimals, here as
        // a number, or null where there is none.
        line["max_entropy"] = s.strMaxEntropy.empty()
                                  ? nlohmann::ordered_json()
                                  : nlohmann::ordered_json(std::stod(s.strMaxEntropy));
        line["overlay"] = s.qwOverlay;
    }
    return JsonText(line) + "\n";
}

std::string IsoUtcTime(std::uint32_t dwTime) {
    // Days to the civil date (proleptic Gregorian), as every libc does it,
    // without gmtime's shared state.
    const std::int64_t nDays = dwTime / 86400;
    const std::uint32_t dwSeconds = dwTime % 86400;
    // Counts days from 1 March of year 0 instead of 1 January 1970, so that a leap day is the last
    // day of its year. The input is unsigned, so z is never negative and plain division rounds
    // down as needed.
    const std::int64_t z = nDays + 719468;
    // 400 years are 146097 days. For dwTime 1000000000, nDays is 11574 and z 731042, which gives
    // era 5 and doe 557.
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, so the last day of a leap year does not
    // spill into the next. In the example yoe is 1 and doy 192.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0; from there each five take 153 days. Day 192 gives mp 6 and d
    // 9, which is 9 September.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the year that began in March, so they belong to the next calendar
    // year. The example ends as 2001-09-09T01:46:40Z.
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char szText[32];
    std::snprintf(szText, sizeof szText, "%04lld-%02lld-%02lldT%02u:%02u:%02uZ",
                  static_cast<long long>(y), static_cast<long long>(m), static_cast<long long>(d),
                  dwSeconds / 3600, dwSeconds / 60 % 60, dwSeconds % 60);
    return szText;
}
