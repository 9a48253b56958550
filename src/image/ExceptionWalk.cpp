/*
 * Finds the exception table, counts the entries that can be read and decodes single entries and
 * unwind headers. Counting and entry lookup both start from GetExceptionDirectory, so PE32 images
 * and images not loaded yield 0 or none there. An entry's dwUnwindInfoAddress is the RVA to hand
 * to GetUnwindInfoHeader. Nothing is cached: each call reads the image again.
 */
#include "image/ExceptionWalk.h"

#include "image/DirectoryEntry.h"
#include "image/WalkLimits.h"

#include <algorithm>

using namespace pe;

ImagePos GetExceptionDirectory(const CPeImage& image) {
    if (!image.IsLoaded() || !IsPe32Plus(image.Reader()))
        return std::nullopt;
    return GetDataDirectory(image.Reader(), data_directory::kException);
}

bool IsExceptionTableDecoded(const CPeImage& image) {
    // Without a file header the answer is false, and a Machine field that cannot be read compares
    // unequal.
    ImagePos fileHeader = image.GetFileHeader();
    return fileHeader && image.Reader().Field(*fileHeader, file_header::kMachine) == kMachineAmd64;
}

// Takes the smallest of three counts, claimed, filled from the file and inside the buffer, and
// only then applies the limit.
std::int32_t GetRuntimeFunctionCount(const CPeImage& image, WalkCut* pCut) {
    // Cleared before the early return, so a caller's old cut never survives a call that finds no
    // table.
    if (pCut != nullptr)
        pCut->reset();
    ImagePos directory = GetExceptionDirectory(image);
    auto entry = GetDirectoryEntry(image.Reader(), data_directory::kException);
    if (!directory || !entry)
        return 0;
    // Division drops a partial last entry: at 12 bytes each, a Size of 100 claims 8 entries.
    const std::uint64_t qwClaimed = entry->dwSize / runtime_function::kSize;
    // Entries in pages the loader left zero are none the file holds: a forged
    // Size over a huge SizeOfImage would list zeros by the million.
    const std::uint64_t qwFileEnd = image.FileBytesEnd(*directory);
    // The comparison guards the unsigned subtraction, which would wrap to a huge count if the
    // file's bytes ended before the table.
    const std::uint64_t qwHeld =
        qwFileEnd > *directory ? (qwFileEnd - *directory) / runtime_function::kSize : 0;
    const std::uint64_t qwInBuffer = std::min<std::uint64_t>(
        {qwClaimed, qwHeld, image.Reader().ItemsThatFit(*directory, runtime_function::kSize)});
    if (qwInBuffer <= walk_limits::kMaxRuntimeFunctions)
        return static_cast<std::int32_t>(qwInBuffer);
    // Reached only when the limit itself shortens the list; the cut carries the directory's claim,
    // not the smaller number that could be read.
    const CWalkCut cut{"kMaxRuntimeFunctions", walk_limits::kMaxRuntimeFunctions, qwClaimed};
    TraceWalkCut("runtime functions", cut);
    if (pCut != nullptr)
        *pCut = cut;
    return static_cast<std::int32_t>(walk_limits::kMaxRuntimeFunctions);
}

std::optional<CRuntimeFunction> GetRuntimeFunction(const CPeImage& image, std::int32_t nIndex) {
    ImagePos directory = GetExceptionDirectory(image);
    if (!directory || nIndex < 0)
        return std::nullopt;
    // The index is known to be non-negative here, and the 64-bit product keeps a large one from
    // wrapping back into the buffer.
    const std::uint64_t qwPos =
        *directory + std::uint64_t{runtime_function::kSize} * static_cast<std::uint32_t>(nIndex);
    auto record = CImageRecord::At(image.Reader(), qwPos, runtime_function::kSize);
    if (!record)
        return std::nullopt;
    return CRuntimeFunction{
        static_cast<std::uint32_t>(qwPos), (*record)[runtime_function::kBeginAddress],
        (*record)[runtime_function::kEndAddress], (*record)[runtime_function::kUnwindInfoAddress]};
}

std::optional<CUnwindInfoHeader> GetUnwindInfoHeader(const CPeImage& image, std::uint32_t dwRva) {
    auto record = CImageRecord::At(image.Reader(), dwRva, unwind_info::kHeaderSize);
    if (!record)
        return std::nullopt;
    const std::uint32_t dwFirst = (*record)[unwind_info::kVersionAndFlags];
    const std::uint32_t dwFrame = (*record)[unwind_info::kFrameRegisterAndOffset];
    // Two of the bytes pack two values each, low bits first: a first byte of 0x09 gives version 1
    // and flags 1.
    return CUnwindInfoHeader{static_cast<std::uint8_t>(dwFirst & unwind_info::kVersionMask),
                             static_cast<std::uint8_t>(dwFirst >> unwind_info::kFlagsShift),
                             static_cast<std::uint8_t>((*record)[unwind_info::kSizeOfProlog]),
                             static_cast<std::uint8_t>((*record)[unwind_info::kCountOfCodes]),
                             static_cast<std::uint8_t>(dwFrame & unwind_info::kFrameRegisterMask),
                             static_cast<std::uint8_t>(dwFrame >> unwind_info::kFrameOffsetShift)};
}
