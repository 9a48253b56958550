#include "cmn/memory/process/oxl_ImageHeaderProbe.h"

#include <vector>

namespace {
constexpr std::uint16_t kDosSignature = 0x5A4D;    // "MZ"
constexpr std::uint32_t kNtSignature = 0x00004550; // "PE", 0, 0
constexpr std::uint64_t kOffsetLfanew = 0x3C;
constexpr std::uint64_t kOffsetCharacteristics = 4 + 18; // from the NT headers
constexpr std::uint64_t kOffsetSizeOfImage = 24 + 56;    // the same in PE32 and PE32+

// Little-endian reads that refuse to pass the end; offsets are 64-bit so a
// hostile e_lfanew cannot wrap.
std::optional<std::uint32_t> ReadLittleEndian(const std::uint8_t* pBytes, std::size_t cbBytes,
                                              std::uint64_t qwOffset, std::size_t cbWidth) {
    if (qwOffset > cbBytes || cbWidth > cbBytes - qwOffset)
        return std::nullopt;
    std::uint32_t dwValue = 0;
    for (std::size_t i = cbWidth; i > 0; --i)
        dwValue = (dwValue << 8) | pBytes[qwOffset + i - 1];
    return dwValue;
}
} // namespace

std::optional<ImageHeaderInfo> ParseImageHeader(const std::uint8_t* pBytes, std::size_t cbBytes) {
    if (pBytes == nullptr)
        return std::nullopt;
    auto dosSignature = ReadLittleEndian(pBytes, cbBytes, 0, 2);
    auto lfanew = ReadLittleEndian(pBytes, cbBytes, kOffsetLfanew, 4);
    if (dosSignature != kDosSignature || !lfanew)
        return std::nullopt;
    std::uint64_t qwNtHeaders = *lfanew;
    auto ntSignature = ReadLittleEndian(pBytes, cbBytes, qwNtHeaders, 4);
    auto characteristics =
        ReadLittleEndian(pBytes, cbBytes, qwNtHeaders + kOffsetCharacteristics, 2);
    auto sizeOfImage = ReadLittleEndian(pBytes, cbBytes, qwNtHeaders + kOffsetSizeOfImage, 4);
    if (ntSignature != kNtSignature || !characteristics || !sizeOfImage)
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
    return ParseImageHeader(page.data(), page.size());
}
