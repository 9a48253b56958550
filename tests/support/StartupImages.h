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

namespace startup_sample {
inline constexpr std::uint32_t kImageBase = 0x00400000;
inline constexpr std::uint32_t kTextRva = 0x1000;
inline constexpr std::uint32_t kTlsRva = 0x2000;
inline constexpr std::uint32_t kDebugRva = 0x3000;
inline constexpr std::uint32_t kLoadConfigRva = 0x4000;
inline constexpr std::uint32_t kBoundRva = 0x5000;
inline constexpr std::uint32_t kDelayRva = 0x6000;
// Where a case that needs the buffer's end puts its data: the last section.
inline constexpr std::uint32_t kTailRva = 0x8000;
} // namespace startup_sample

struct CStartupSample {
    std::vector<CDelayImportDll> m_delayDlls{};
    std::vector<std::uint32_t> m_tlsCallbacks{};
    std::vector<CDebugEntrySpec> m_debugEntries{};
    CLoadConfigSpec m_loadConfig{};
    std::vector<CBoundModule> m_boundModules{};
    CRichSpec m_rich{};
};

struct CStartupSampleLayout {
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
CStartupSample DefaultStartupSample();
// .text, then one section per directory; the Rich signature when it has tools.
CPeBuilder BuildStartupImage(const CStartupSample& sample, CStartupSampleLayout* pLayout = nullptr);

// Points data directory nDirectory at bytes in a section at kTailRva, the
// image's last, whose buffer ends cbCut bytes before the bytes do.
void AddTailDirectory(CPeBuilder& builder, int nDirectory, ByteVector bytes,
                      std::uint32_t dwDirectorySize, std::uint32_t cbCut = 0);
