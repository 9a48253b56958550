#include "RichBuilder.h"

#include "DirectoryLayout.h"
#include "PeBuilder.h"

using namespace pe_layout;

namespace {
std::uint32_t RotateLeft(std::uint32_t dwValue, std::uint32_t nBits) {
    // Shifting a 32-bit value by 32 is undefined, so counts such as 0 or 32 return it unchanged.
    nBits %= 32;
    return nBits == 0 ? dwValue : (dwValue << nBits) | (dwValue >> (32 - nBits));
}

std::uint32_t CompId(const CRichTool& tool) {
    return (std::uint32_t{tool.m_wProductId} << 16) | tool.m_wBuild;
}
} // namespace

std::uint32_t RichChecksum(const ByteVector& dosHeader, std::uint32_t dwStart,
                           const std::vector<CRichTool>& tools) {
    std::uint32_t dwSum = dwStart;
    // Each byte is rotated by its own offset, so byte 33 turns by 1; offsets past the end of
    // dosHeader count as zero.
    for (std::uint32_t i = 0; i < dwStart; ++i)
        if (i < 0x3C || i >= 0x40)
            dwSum += RotateLeft(i < dosHeader.size() ? dosHeader[i] : 0, i);
    for (const CRichTool& tool : tools)
        dwSum += RotateLeft(CompId(tool), tool.m_dwCount);
    return dwSum;
}

ByteVector BuildRichSignature(const CRichSpec& spec, const ByteVector& dosHeader,
                              std::uint32_t dwStart) {
    const std::uint32_t dwKey =
        spec.m_dwKey.value_or(RichChecksum(dosHeader, dwStart, spec.m_tools));
    ByteVector bytes;
    PutU32(bytes, 0, rich::kDans ^ dwKey);
    // A zero word XORed with the key is the key itself.
    for (std::uint32_t i = 1; i <= 3; ++i)
        PutU32(bytes, 4 * i, dwKey);
    std::uint32_t dwAt = 16;
    for (const CRichTool& tool : spec.m_tools) {
        PutU32(bytes, dwAt, CompId(tool) ^ dwKey);
        PutU32(bytes, dwAt + 4, tool.m_dwCount ^ dwKey);
        dwAt += 8;
    }
    if (spec.m_bRichMark) {
        PutU32(bytes, dwAt, rich::kRich);
        PutU32(bytes, dwAt + 4, dwKey);
    }
    return bytes;
}

void AddRichSignature(CPeBuilder& builder, const CRichSpec& spec, std::uint32_t dwStart) {
    const auto cbSignature = static_cast<std::uint32_t>(16 + 8 * spec.m_tools.size() + 8);
    builder.SetLfanew(static_cast<std::int32_t>(AlignUp(dwStart + cbSignature, 8)));
    const ByteVector file = builder.Build();
    const ByteVector dosHeader(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(dwStart));
    builder.PokeBytes(dwStart, BuildRichSignature(spec, dosHeader, dwStart));
}
