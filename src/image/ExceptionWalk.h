#pragma once
// The exception table (directory 3) of a PE32+ image: its RUNTIME_FUNCTION
// entries and the head of each one's UNWIND_INFO. PE32 images are not asked:
// their tree and outputs stay as they are.

#include "image/PeImage.h"
#include "image/WalkCut.h"

#include <cstdint>
#include <optional>

// The directory of a PE32+ image; none for PE32 or without the entry.
ImagePos GetExceptionDirectory(const CPeImage& image);
// The file header's Machine is AMD64, the one layout of the table decoded.
bool IsExceptionTableDecoded(const CPeImage& image);
// The entries the directory's Size holds, cut at the buffer's end and where
// the bytes the file filled end (an entry must fit whole), and at
// walk_limits::kMaxRuntimeFunctions. 0 without a table.
std::int32_t GetRuntimeFunctionCount(const CPeImage& image, WalkCut* pCut = nullptr);

struct CRuntimeFunction {
    std::uint32_t dwPos; // of the entry
    std::uint32_t dwBeginAddress;
    std::uint32_t dwEndAddress;
    std::uint32_t dwUnwindInfoAddress;
};
// The nIndex-th entry; none outside the count.
std::optional<CRuntimeFunction> GetRuntimeFunction(const CPeImage& image, std::int32_t nIndex);

struct CUnwindInfoHeader {
    std::uint8_t byVersion;
    std::uint8_t byFlags;
    std::uint8_t bySizeOfProlog;
    std::uint8_t byCountOfCodes;
    std::uint8_t byFrameRegister;
    std::uint8_t byFrameOffset; // in units of 16 bytes
};
// The four bytes at the RVA; none when they do not lie whole in the buffer.
std::optional<CUnwindInfoHeader> GetUnwindInfoHeader(const CPeImage& image, std::uint32_t dwRva);
