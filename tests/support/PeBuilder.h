#pragma once
// Writes exact PE32 and PE32+ file images for tests: a valid minimal image by default,
// every header field settable, sections and directories placed on request,
// and raw pokes and truncation for the broken ones. Uses nothing of the
// parser, so the two check each other.

#include "ExportBuilder.h"
#include "ImportBuilder.h"
#include "LittleEndian.h"
#include "PeLayout.h"
#include "RelocationBuilder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

struct CSectionSpec {
    std::string m_strName{}; // the first 8 bytes are written; 8 bytes leave no terminator
    std::uint32_t m_dwVirtualAddress = 0;
    std::optional<std::uint32_t> m_dwVirtualSize = std::nullopt; // the data's size when not given
    ByteVector m_data{};                                         // the raw data written to the file
    std::uint32_t m_dwCharacteristics =
        pe_layout::kSectionInitializedData | pe_layout::kSectionRead;
    // Computed from FileAlignment when not given. Data is written at a forged
    // PointerToRawData unless that lies beyond kMaxFileSize.
    std::optional<std::uint32_t> m_dwPointerToRawData = std::nullopt;
    std::optional<std::uint32_t> m_dwSizeOfRawData = std::nullopt;
};

// Where Build puts things in the file. When the NT headers are not written
// (e_lfanew out of reach) their offsets are those of the default place.
struct CPeLayout {
    bool m_bNtHeadersWritten = false;
    std::uint32_t m_dwNtHeadersOffset = 0;
    std::uint32_t m_dwFileHeaderOffset = 0;
    std::uint32_t m_dwOptionalHeaderOffset = 0;
    std::uint32_t m_dwSectionTableOffset = 0;
    std::uint32_t m_dwSizeOfHeaders = 0;           // as written into the header
    std::uint32_t m_dwSizeOfImage = 0;             // as written into the header
    std::vector<std::uint32_t> m_rawDataOffsets{}; // PointerToRawData of each section
    std::vector<std::uint32_t> m_rawDataSizes{};   // SizeOfRawData of each section
    std::uint64_t m_cbFile = 0;                    // before truncation
};

class CPeBuilder {
public:
    // Data written beyond this offset is left out: the header claims it, the file lacks it.
    static constexpr std::uint64_t kMaxFileSize = 64u << 20;
    // NT headers go where e_lfanew says only below this; beyond it, or for a
    // negative value, only the DOS header holds e_lfanew and nothing is there.
    static constexpr std::int32_t kMaxPlacedLfanew = 1 << 20;

    // --- DOS header ------------------------------------------------------------
    CPeBuilder& SetDosMagic(std::uint16_t wMagic);
    CPeBuilder& SetLfanew(std::int32_t nLfanew);
    CPeBuilder& SetNtSignature(std::uint32_t dwSignature);
    // --- file header -----------------------------------------------------------
    CPeBuilder& SetMachine(std::uint16_t wMachine);
    // Overrides the count written; the table still holds the sections added.
    CPeBuilder& SetNumberOfSections(std::uint16_t wCount);
    CPeBuilder& SetTimeDateStamp(std::uint32_t dwTimeDateStamp);
    // Only the field: the section table stays 224 bytes behind the optional
    // header (a PE32+ image: see SetPe32Plus).
    CPeBuilder& SetSizeOfOptionalHeader(std::uint16_t wSize);
    CPeBuilder& SetCharacteristics(std::uint16_t wCharacteristics);
    // --- optional header ---------------------------------------------------------
    // Writes a PE32+ image: Magic 0x020B, the 64-bit optional header of 240
    // bytes, machine AMD64. Its section table goes SizeOfOptionalHeader bytes
    // behind the optional header, where the system reads it, so a smaller size
    // lays the table over the header's end.
    CPeBuilder& SetPe32Plus();
    CPeBuilder& SetImageBase64(std::uint64_t qwImageBase); // PE32+ only
    CPeBuilder& SetNumberOfRvaAndSizes(std::uint32_t dwCount);
    CPeBuilder& SetMagic(std::uint16_t wMagic);
    CPeBuilder& SetEntryPoint(std::uint32_t dwRva);
    CPeBuilder& SetImageBase(std::uint32_t dwImageBase);
    CPeBuilder& SetSectionAlignment(std::uint32_t dwAlignment);
    // The file is laid out with this alignment when it lies in 1..64 KiB; other
    // values go into the field only, and the layout then uses 0x200.
    CPeBuilder& SetFileAlignment(std::uint32_t dwAlignment);
    CPeBuilder& SetSizeOfHeaders(std::uint32_t dwSize); // only the field; data stays put
    CPeBuilder& SetSizeOfImage(std::uint32_t dwSize);
    CPeBuilder& SetSubsystem(std::uint16_t wSubsystem);
    CPeBuilder& SetDllCharacteristics(std::uint16_t wCharacteristics);
    CPeBuilder& SetDataDirectory(int nIndex, std::uint32_t dwVirtualAddress, std::uint32_t dwSize);
    // Any field by its offset in the optional header, written after all the others.
    CPeBuilder& SetOptionalHeaderU16(std::uint32_t dwOffset, std::uint16_t wValue);
    CPeBuilder& SetOptionalHeaderU32(std::uint32_t dwOffset, std::uint32_t dwValue);

    // --- sections ---------------------------------------------------------------
    // Returns the section's index.
    std::size_t AddSection(CSectionSpec section);
    CSectionSpec& Section(std::size_t nIndex) { return m_sections.at(nIndex); }
    std::size_t SectionCount() const { return m_sections.size(); }

    // Each adds a section at dwVirtualAddress holding the directory and points
    // its data directory entry at it; a PE32+ image's thunks are 8 bytes wide.
    CImportLayout AddImportSection(std::uint32_t dwVirtualAddress,
                                   const std::vector<CImportDll>& dlls,
                                   DescriptorTerminator terminator = DescriptorTerminator::Written,
                                   std::string strName = ".idata");
    CExportLayout AddExportSection(std::uint32_t dwVirtualAddress, const CExportSpec& spec,
                                   std::string strName = ".edata");
    CRelocationLayout AddRelocationSection(std::uint32_t dwVirtualAddress,
                                           const std::vector<CRelocationBlock>& blocks,
                                           BlockTerminator terminator = BlockTerminator::Written,
                                           std::string strName = ".reloc");

    // --- raw bytes, applied last in the order given ---------------------------------
    CPeBuilder& PokeU8(std::uint64_t qwFileOffset, std::uint8_t value);
    CPeBuilder& PokeU16(std::uint64_t qwFileOffset, std::uint16_t value);
    CPeBuilder& PokeU32(std::uint64_t qwFileOffset, std::uint32_t value);
    CPeBuilder& PokeBytes(std::uint64_t qwFileOffset, ByteVector bytes);
    // Cuts the built file to at most cbSize bytes, after everything else.
    CPeBuilder& Truncate(std::size_t cbSize);

    CPeLayout Layout() const;
    ByteVector Build() const;

private:
    struct CPoke {
        std::uint64_t m_qwOffset;
        ByteVector m_bytes{};
    };
    struct CDataDirectory {
        std::uint32_t m_dwVirtualAddress = 0;
        std::uint32_t m_dwSize = 0;
    };

    bool AreNtHeadersPlaced() const;
    std::uint32_t PlacementAlignment() const;
    void WriteNtHeaders(ByteVector& file, const CPeLayout& layout) const;
    void WriteOptionalHeader64(ByteVector& file, const CPeLayout& layout,
                               std::uint32_t dwSizeOfCode, std::uint32_t dwBaseOfCode) const;
    void WriteSectionTable(ByteVector& file, const CPeLayout& layout) const;

    std::uint16_t m_wDosMagic = pe_layout::kDosMagic;
    std::int32_t m_nLfanew = pe_layout::kDefaultLfanew;
    std::uint32_t m_dwNtSignature = pe_layout::kNtSignature;
    std::uint16_t m_wMachine = pe_layout::kMachineI386;
    std::optional<std::uint16_t> m_wNumberOfSections = std::nullopt;
    std::uint32_t m_dwTimeDateStamp = 0;
    std::uint16_t m_wSizeOfOptionalHeader = pe_layout::kOptionalHeaderSize;
    std::uint16_t m_wCharacteristics = pe_layout::kExecutableImage | pe_layout::k32BitMachine;
    std::uint16_t m_wMagic = pe_layout::kMagicPe32;
    bool m_bPe32Plus = false;
    std::uint64_t m_qwImageBase64 = 0x140000000ull;
    std::uint32_t m_dwNumberOfRvaAndSizes = pe_layout::kDataDirectoryCount;
    std::uint32_t m_dwEntryPoint = 0;
    std::uint32_t m_dwImageBase = 0x00400000;
    std::uint32_t m_dwSectionAlignment = 0x1000;
    std::uint32_t m_dwFileAlignment = 0x200;
    std::optional<std::uint32_t> m_dwSizeOfHeaders = std::nullopt;
    std::optional<std::uint32_t> m_dwSizeOfImage = std::nullopt;
    std::uint16_t m_wSubsystem = pe_layout::kSubsystemWindowsCui;
    std::uint16_t m_wDllCharacteristics = 0;
    std::array<CDataDirectory, pe_layout::kDataDirectoryCount> m_dataDirectories{};
    std::vector<CSectionSpec> m_sections{};
    std::vector<CPoke> m_optionalHeaderPokes{};
    std::vector<CPoke> m_filePokes{};
    std::optional<std::size_t> m_cbTruncate;
};

// The little-endian bytes of a list of u32 values, for section data in tests.
ByteVector U32Bytes(std::initializer_list<std::uint32_t> values);
