/*
 * Takes the image size and characteristics from PE headers held in a byte buffer. ReadImageHeader
 * copies cbPage bytes from the process and passes them to ParseImageHeader, which follows e_lfanew
 * to the NT headers. A failed read or check gives an empty result, never a partly filled one.
 */
#include "cmn/memory/process/oxl_ImageHeaderProbe.h"

#include "cmn/ImageReader.h"
#include "cmn/PeFormat.h"

#include <vector>

using namespace pe;

std::optional<ImageHeaderInfo> ParseImageHeader(const std::uint8_t* pBytes, std::size_t cbBytes) {
    if (pBytes == nullptr)
        return std::nullopt;
    const CImageReader bytes(pBytes, cbBytes);
    auto lfanew = bytes.Field(0, dos_header::kLfanew);
    // An empty optional compares unequal to a value, so a missing magic fails here as well; lfanew
    // needs its own test before it is dereferenced.
    if (bytes.Field(0, dos_header::kMagic) != kDosSignature || !lfanew)
        return std::nullopt;
    // Offsets are 64-bit, so a hostile e_lfanew cannot wrap.
    const std::uint64_t qwNtHeaders = *lfanew;
    auto characteristics =
        bytes.Field(qwNtHeaders, Within(nt_headers::kFileHeader, file_header::kCharacteristics));
    // SizeOfImage lies at the same place in PE32 and PE32+.
    auto sizeOfImage = bytes.Field(
        qwNtHeaders, Within(nt_headers::kOptionalHeader, optional_header::kSizeOfImage));
    if (bytes.Field(qwNtHeaders, nt_headers::kSignature) != kNtSignature || !characteristics ||
        !sizeOfImage)
        return std::nullopt;
    ImageHeaderInfo header;
    header.m_dwSizeOfImage = *sizeOfImage;
    header.m_wCharacteristics = static_cast<std::uint16_t>(*characteristics);
    return header;
}

std::optional<ImageHeaderInfo> ReadImageHeader(const CProcessHandle& process, std::uint64_t qwBase,
                                               std::size_t cbPage) {
    std::vector<std::uint8_t> page(cbPage);
    if (!process.ReadMemory(qwBase, page.data(), page.size()))
        return std::nullopt;
    // Only these bytes are searched, so NT headers lying beyond cbPage give none even if the
    // process has them mapped.
    return ParseImageHeader(page.data(), page.size());
}
