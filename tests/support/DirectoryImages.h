#pragma once
// A built image with every directory beyond exports, imports and
// relocations, and the Rich signature, each well formed: the base of the
// tests of those walks and views, of their broken cases and of the fuzz seeds.

#include "BoundImportBuilder.h"
#include "DebugBuilder.h"
#include "DelayImportBuilder.h"
#include "LoadConfigBuilder.h"
#include "PeBuilder.h"
#include "RichBuilder.h"
#include "TlsBuilder.h"

#include <utility>

namespace startup_sample {
inline constexpr std::uint32_t kImageBase = 0x00400000;
inline constexpr std::uint32_t kTextRva = 0x1000;
inline constexpr std::uint32_t kTlsRva = 0x2000;
inline constexpr std::uint32_t kDebugRva = 0x3000;
inline constexpr std::uint32_t kLoadConfigRva = 0x4000;
inline constexpr std::uint32_t kBoundRva = 0x5000;
inline constexpr std::uint32_t kDelayRva = 0x6000;
// Where the buffer ends in a case that puts a directory at its end, on a
// page boundary, since the loader maps whole pages, and far enough behind
// the sample's sections for the longest tail.
inline constexpr std::uint32_t kTailEnd = 0x20000;
} // namespace startup_sample

struct CDirectorySample {
    std::vector<CDelayImportDll> m_delayDlls{};
    std::vector<std::uint32_t> m_tlsCallbacks{};
    std::vector<CDebugEntrySpec> m_debugEntries{};
    CLoadConfigSpec m_loadConfig{};
    std::vector<CBoundModule> m_boundModules{};
    CRichSpec m_rich{};
};

struct CDirectorySampleLayout {
    CDelayImportLayout m_delay;
    CTlsLayout m_tls;
    CDebugDirectory m_debug; // its bytes too, for the data RVAs
    CLoadConfigLayout m_loadConfig;
    CBoundImportDirectory m_bound;
};

// Two delay-loaded DLLs (one of the old kind with virtual addresses), two
// TLS callbacks, a CODEVIEW, a POGO and a REPRO entry, a load configuration
// with safe handlers and a Guard CF table with flag bytes, two bound modules
// (one with a forwarder), three tool entries in the Rich signature.
CDirectorySample DefaultDirectorySample();
// .text, then one section per directory; the Rich signature when it has tools.
CPeBuilder BuildDirectoryImage(const CDirectorySample& sample,
                               CDirectorySampleLayout* pLayout = nullptr);

// The RVA at which cbBytes bytes, less their last cbCut, end the buffer at kTailEnd.
std::uint32_t TailRva(std::size_t cbBytes, std::uint32_t cbCut = 0);

// A directory made by make(rva) at the RVA where its bytes, less their last
// cbCut, end the buffer; and that RVA. The builders' sizes do not depend on
// where they build.
template <typename Make> auto MakeAtTail(Make make, std::uint32_t cbCut = 0) {
    const std::size_t cbBytes = make(startup_sample::kTailEnd - 0x1000).m_bytes.size();
    const std::uint32_t dwRva = TailRva(cbBytes, cbCut);
    return std::pair{make(dwRva), dwRva};
}

// Adds bytes at dwRva as the image's last section, ends the image at
// kTailEnd and points data directory nDirectory at dwRva + dwOffset.
void AddTailDirectory(CPeBuilder& builder, int nDirectory, std::uint32_t dwRva, ByteVector bytes,
                      std::uint32_t dwDirectorySize, std::uint32_t dwOffset = 0);
