#pragma once
// Writes the linker's "Rich" signature: "DanS", three zero words, the tool
// entries, all XORed with the key, then "Rich" and the key. The key is the
// checksum over the DOS header and the entries unless forged.

#include "LittleEndian.h"

#include <cstdint>
#include <optional>
#include <vector>

struct CRichTool {
    std::uint16_t m_wProductId = 0;
    std::uint16_t m_wBuild = 0;
    std::uint32_t m_dwCount = 0;
};

struct CRichSpec {
    std::vector<CRichTool> m_tools{};
    std::optional<std::uint32_t> m_dwKey = std::nullopt; // a forged key fails the checksum
    bool m_bRichMark = true;                             // false: the end mark is left out
};

// The signature's bytes for a file whose first dwStart bytes are dosHeader
// (the DOS header and stub, e_lfanew in place), to be written at dwStart.
ByteVector BuildRichSignature(const CRichSpec& spec, const ByteVector& dosHeader,
                              std::uint32_t dwStart);
// The checksum the key must equal: over dosHeader's first dwStart bytes but
// e_lfanew, and the tool entries.
std::uint32_t RichChecksum(const ByteVector& dosHeader, std::uint32_t dwStart,
                           const std::vector<CRichTool>& tools);

class CPeBuilder;
// Moves the builder's NT headers behind a signature written at dwStart and
// pokes the signature in; the key is computed from the DOS header as built.
void AddRichSignature(CPeBuilder& builder, const CRichSpec& spec, std::uint32_t dwStart = 0x80);
