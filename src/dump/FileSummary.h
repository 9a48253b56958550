#pragma once
// One line of lumvex-dump --summary: what a file is, in the fields analysts
// search by. Computed from the path alone, so any thread may make one.

#include <cstdint>
#include <string>
#include <vector>

struct CFileSummary {
    std::string strPath;
    std::string strLoad = "ok"; // or why the file is no PE image or cannot be read
    bool bRead = false;         // size and hashes are there
    std::uint64_t qwSize = 0;
    std::string strSha256, strMd5;
    bool bImage = false; // the fields below are there
    std::string strMachine, strFormat, strTimeStamp, strSubsystem, strType;
    std::int64_t nSections = 0, nDlls = 0, nFunctions = 0, nExports = 0;
    std::string strImphash;
    std::string strSignature = "none";
    std::string strSigner;
    std::string strMaxEntropy; // "%.3f", empty without sections
    std::uint64_t qwOverlay = 0;
};

CFileSummary SummarizeFile(const std::string& strPath);
// A line for a path that names no file (a link to a directory, a device).
CFileSummary SummarizeNonFile(const std::string& strPath, const std::string& strWhy);

// The column names, in order: the TSV header and the JSON keys.
const std::vector<const char*>& SummaryColumns();
// The header line and the lines, each ended by "\n".
std::string SummaryHeaderTsv();
std::string SummaryLineTsv(const CFileSummary& summary);
std::string SummaryLineJson(const CFileSummary& summary);
// "2023-11-14T22:13:20Z".
std::string IsoUtcTime(std::uint32_t dwTime);
