#include "PeBuilder.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

using namespace pe_layout;

namespace {
constexpr std::uint32_t kFallbackFileAlignment = 0x200;
constexpr std::uint32_t kMaxPlacementAlignment = 0x10000;
constexpr std::uint32_t kDataSectionFlags = kSectionInitializedData | kSectionRead;
// Writable because the system's loader stores resolved addresses in the first thunk array.
constexpr std::uint32_t kImportSectionFlags = kDataSectionFlags | kSectionWrite;
constexpr std::uint32_t kSectionDiscardable = 0x02000000;

// Saturates instead of wrapping, so an oversized end shows up as 0xFFFFFFFF and not as a small,
// plausible value.
std::uint32_t ClampToU32(std::uint64_t value) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, UINT32_MAX));
}

ByteVector LittleEndianU16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

ByteVector LittleEndianU32(std::uint32_t value) {
    ByteVector bytes;
    PutU32(bytes, 0, value);
    return bytes;
}

// An explicit 0 is kept as 0; just an unset size falls back to the data's length.
std::uint32_t VirtualSizeOf(const CSectionSpec& section) {
    return section.m_dwVirtualSize.value_or(static_cast<std::uint32_t>(section.m_data.size()));
}

CSectionSpec DirectorySection(std::string strName, std::uint32_t dwVirtualAddress, ByteVector data,
                              std::uint32_t dwCharacteristics) {
    CSectionSpec section;
    section.m_strName = std::move(strName);
    section.m_dwVirtualAddress = dwVirtualAddress;
    section.m_data = std::move(data);
    section.m_dwCharacteristics = dwCharacteristics;
    return section;
}

// Shared by Layout and Build, so the file is sized for exactly the data that gets written. The sum
// is 64-bit because a forged pointer near 4 GiB would wrap in 32 bits and pass the limit.
bool IsDataWritten(const CSectionSpec& section, std::uint32_t dwPointerToRawData) {
    return !section.m_data.empty() &&
           std::uint64_t{dwPointerToRawData} + section.m_data.size() <= CPeBuilder::kMaxFileSize;
}
} // namespace

CPeBuilder& CPeBuilder::SetDosMagic(std::uint16_t wMagic) {
    m_wDosMagic = wMagic;
    return *this;
}
CPeBuilder& CPeBuilder::SetLfanew(std::int32_t nLfanew) {
    m_nLfanew = nLfanew;
    return *this;
}
CPeBuilder& CPeBuilder::SetNtSignature(std::uint32_t dwSignature) {
    m_dwNtSignature = dwSignature;
    return *this;
}
CPeBuilder& CPeBuilder::SetMachine(std::uint16_t wMachine) {
    m_wMachine = wMachine;
    return *this;
}
CPeBuilder& CPeBuilder::SetNumberOfSections(std::uint16_t wCount) {
    m_wNumberOfSections = wCount;
    return *this;
}
CPeBuilder& CPeBuilder::SetTimeDateStamp(std::uint32_t dwTimeDateStamp) {
    m_dwTimeDateStamp = dwTimeDateStamp;
    return *this;
}
CPeBuilder& CPeBuilder::SetSizeOfOptionalHeader(std::uint16_t wSize) {
    m_wSizeOfOptionalHeader = wSize;
    return *this;
}
CPeBuilder& CPeBuilder::SetCharacteristics(std::uint16_t wCharacteristics) {
    m_wCharacteristics = wCharacteristics;
    return *this;
}
CPeBuilder& CPeBuilder::SetPe32Plus() {
    m_bPe32Plus = true;
    m_wMagic = kMagicPe32Plus;
    m_wMachine = kMachineAmd64;
    m_wSizeOfOptionalHeader = kOptionalHeader64Size;
    m_wCharacteristics = kExecutableImage | kLargeAddressAware;
    return *this;
}
CPeBuilder& CPeBuilder::SetImageBase64(std::uint64_t qwImageBase) {
    m_qwImageBase64 = qwImageBase;
    return *this;
}
CPeBuilder& CPeBuilder::SetNumberOfRvaAndSizes(std::uint32_t dwCount) {
    m_dwNumberOfRvaAndSizes = dwCount;
    return *this;
}
CPeBuilder& CPeBuilder::SetMagic(std::uint16_t wMagic) {
    m_wMagic = wMagic;
    return *this;
}
CPeBuilder& CPeBuilder::SetEntryPoint(std::uint32_t dwRva) {
    m_dwEntryPoint = dwRva;
    return *this;
}
CPeBuilder& CPeBuilder::SetImageBase(std::uint32_t dwImageBase) {
    m_dwImageBase = dwImageBase;
    return *this;
}
CPeBuilder& CPeBuilder::SetSectionAlignment(std::uint32_t dwAlignment) {
    m_dwSectionAlignment = dwAlignment;
    return *this;
}
CPeBuilder& CPeBuilder::SetFileAlignment(std::uint32_t dwAlignment) {
    m_dwFileAlignment = dwAlignment;
    return *this;
}
CPeBuilder& CPeBuilder::SetSizeOfHeaders(std::uint32_t dwSize) {
    m_dwSizeOfHeaders = dwSize;
    return *this;
}
CPeBuilder& CPeBuilder::SetSizeOfImage(std::uint32_t dwSize) {
    m_dwSizeOfImage = dwSize;
    return *this;
}
CPeBuilder& CPeBuilder::SetSubsystem(std::uint16_t wSubsystem) {
    m_wSubsystem = wSubsystem;
    return *this;
}
CPeBuilder& CPeBuilder::SetDllCharacteristics(std::uint16_t wCharacteristics) {
    m_wDllCharacteristics = wCharacteristics;
    return *this;
}

// The index is checked before anything is stored. A later call for the same index replaces the
// entry, which is how a test can forge a directory after one of the Add...Section methods has set
// it.
CPeBuilder& CPeBuilder::SetDataDirectory(int nIndex, std::uint32_t dwVirtualAddress,
                                         std::uint32_t dwSize) {
    if (nIndex < 0 || nIndex >= static_cast<int>(kDataDirectoryCount))
        throw std::out_of_range("data directory index " + std::to_string(nIndex));
    m_dataDirectories[static_cast<std::size_t>(nIndex)] = {dwVirtualAddress, dwSize};
    return *this;
}

// The offset counts from the start of the optional header. Pokes are applied after the regular
// fields, so they win over the setters in whatever order the calls came.
CPeBuilder& CPeBuilder::SetOptionalHeaderU16(std::uint32_t dwOffset, std::uint16_t wValue) {
    m_optionalHeaderPokes.push_back({dwOffset, LittleEndianU16(wValue)});
    return *this;
}
CPeBuilder& CPeBuilder::SetOptionalHeaderU32(std::uint32_t dwOffset, std::uint32_t dwValue) {
    m_optionalHeaderPokes.push_back({dwOffset, LittleEndianU32(dwValue)});
    return *this;
}

// The returned index is also the section's place in the section table and in the layout's
// m_rawDataOffsets and m_rawDataSizes.
std::size_t CPeBuilder::AddSection(CSectionSpec section) {
    m_sections.push_back(std::move(section));
    return m_sections.size() - 1;
}

CImportLayout CPeBuilder::AddImportSection(std::uint32_t dwVirtualAddress,
                                           const std::vector<CImportDll>& dlls,
                                           DescriptorTerminator terminator, std::string strName) {
    CImportDirectory directory =
        BuildImportDirectory(dlls, dwVirtualAddress, terminator, m_bPe32Plus ? 8u : 4u);
    AddSection(DirectorySection(std::move(strName), dwVirtualAddress, std::move(directory.m_bytes),
                                kImportSectionFlags));
    SetDataDirectory(kImportDirectory, directory.m_layout.m_dwDescriptorsRva,
                     directory.m_layout.m_dwDescriptorsSize);
    return directory.m_layout;
}

CExportLayout CPeBuilder::AddExportSection(std::uint32_t dwVirtualAddress, const CExportSpec& spec,
                                           std::string strName) {
    CExportDirectory directory = BuildExportDirectory(spec, dwVirtualAddress);
    AddSection(DirectorySection(std::move(strName), dwVirtualAddress, std::move(directory.m_bytes),
                                kDataSectionFlags));
    SetDataDirectory(kExportDirectory, directory.m_layout.m_dwDirectoryRva,
                     directory.m_layout.m_dwSize);
    return directory.m_layout;
}

CRelocationLayout CPeBuilder::AddRelocationSection(std::uint32_t dwVirtualAddress,
                                                   const std::vector<CRelocationBlock>& blocks,
                                                   BlockTerminator terminator,
                                                   std::string strName) {
    // The blocks' own RVAs describe other sections; the address passed here places the directory
    // itself.
    CRelocationDirectory directory = BuildRelocationDirectory(blocks, dwVirtualAddress, terminator);
    AddSection(DirectorySection(std::move(strName), dwVirtualAddress, std::move(directory.m_bytes),
                                kDataSectionFlags | kSectionDiscardable));
    SetDataDirectory(kBaseRelocationDirectory, directory.m_layout.m_dwDirectoryRva,
                     directory.m_layout.m_dwSize);
    return directory.m_layout;
}

CPeBuilder& CPeBuilder::PokeU8(std::uint64_t qwFileOffset, std::uint8_t value) {
    return PokeBytes(qwFileOffset, {value});
}
CPeBuilder& CPeBuilder::PokeU16(std::uint64_t qwFileOffset, std::uint16_t value) {
    return PokeBytes(qwFileOffset, LittleEndianU16(value));
}
CPeBuilder& CPeBuilder::PokeU32(std::uint64_t qwFileOffset, std::uint32_t value) {
    return PokeBytes(qwFileOffset, LittleEndianU32(value));
}
// The offset is absolute in the file and is not adjusted later, so one computed from Layout goes
// stale if e_lfanew or the sections change. A poke past the end makes the file longer, with zeros
// in the gap.
CPeBuilder& CPeBuilder::PokeBytes(std::uint64_t qwFileOffset, ByteVector bytes) {
    m_filePokes.push_back({qwFileOffset, std::move(bytes)});
    return *this;
}

CPeBuilder& CPeBuilder::Truncate(std::size_t cbSize) {
    m_cbTruncate = cbSize;
    return *this;
}

bool CPeBuilder::AreNtHeadersPlaced() const {
    return m_nLfanew >= 0 && m_nLfanew <= kMaxPlacedLfanew;
}

// The alignment used to place data, as opposed to the one written in the header. A FileAlignment
// of 0 or above 0x10000 gives 0x200 here, which keeps a forged value from blowing up the file; 4
// or 0x1000 is used as it is.
std::uint32_t CPeBuilder::PlacementAlignment() const {
    if (m_dwFileAlignment == 0 || m_dwFileAlignment > kMaxPlacementAlignment)
        return kFallbackFileAlignment;
    return m_dwFileAlignment;
}

CPeLayout CPeBuilder::Layout() const {
    CPeLayout layout;
    layout.m_bNtHeadersWritten = AreNtHeadersPlaced();
    layout.m_dwNtHeadersOffset =
        layout.m_bNtHeadersWritten ? static_cast<std::uint32_t>(m_nLfanew) : kDefaultLfanew;
    layout.m_dwFileHeaderOffset = layout.m_dwNtHeadersOffset + kFileHeaderOffset;
    layout.m_dwOptionalHeaderOffset = layout.m_dwNtHeadersOffset + kOptionalHeaderOffset;
    layout.m_dwSectionTableOffset = m_bPe32Plus
                                        ? layout.m_dwOptionalHeaderOffset + m_wSizeOfOptionalHeader
                                        : layout.m_dwNtHeadersOffset + kSectionTableOffset;

    const std::uint32_t dwAlignment = PlacementAlignment();
    const std::uint64_t qwHeadersEnd = AlignUp(
        layout.m_dwSectionTableOffset + std::uint64_t{kSectionHeaderSize} * m_sections.size(),
        dwAlignment);
    layout.m_dwSizeOfHeaders = m_dwSizeOfHeaders.value_or(ClampToU32(qwHeadersEnd));

    std::uint64_t qwRawCursor = qwHeadersEnd;
    std::uint64_t qwFileEnd = qwHeadersEnd;
    std::uint64_t qwImageEnd = qwHeadersEnd;
    for (const CSectionSpec& section : m_sections) {
        const std::uint64_t cbPadded = AlignUp(section.m_data.size(), dwAlignment);
        std::uint32_t dwPointer = 0;
        if (section.m_dwPointerToRawData) {
            dwPointer = *section.m_dwPointerToRawData;
        } else if (!section.m_data.empty()) {
            dwPointer = ClampToU32(qwRawCursor);
            qwRawCursor += cbPadded;
        }
        layout.m_rawDataOffsets.push_back(dwPointer);
        layout.m_rawDataSizes.push_back(
            section.m_dwSizeOfRawData.value_or(static_cast<std::uint32_t>(cbPadded)));
        if (IsDataWritten(section, dwPointer))
            qwFileEnd = std::max(
                qwFileEnd, AlignUp(std::uint64_t{dwPointer} + section.m_data.size(), dwAlignment));
        // A section without a VirtualSize still covers its raw data in memory.
        const std::uint32_t dwExtent =
            VirtualSizeOf(section) != 0 ? VirtualSizeOf(section) : layout.m_rawDataSizes.back();
        qwImageEnd = std::max(qwImageEnd, std::uint64_t{section.m_dwVirtualAddress} + dwExtent);
    }
    layout.m_dwSizeOfImage =
        m_dwSizeOfImage.value_or(ClampToU32(AlignUp(qwImageEnd, m_dwSectionAlignment)));
    layout.m_cbFile = std::min<std::uint64_t>(qwFileEnd, kMaxFileSize);
    return layout;
}

void CPeBuilder::WriteNtHeaders(ByteVector& file, const CPeLayout& layout) const {
    PutU32(file, layout.m_dwNtHeadersOffset, m_dwNtSignature);

    const std::uint32_t dwFile = layout.m_dwFileHeaderOffset;
    PutU16(file, dwFile + file_header::kMachine, m_wMachine);
    PutU16(file, dwFile + file_header::kNumberOfSections,
           m_wNumberOfSections.value_or(static_cast<std::uint16_t>(m_sections.size())));
    PutU32(file, dwFile + file_header::kTimeDateStamp, m_dwTimeDateStamp);
    PutU16(file, dwFile + file_header::kSizeOfOptionalHeader, m_wSizeOfOptionalHeader);
    PutU16(file, dwFile + file_header::kCharacteristics, m_wCharacteristics);

    std::uint32_t dwSizeOfCode = 0, dwBaseOfCode = 0;
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        if ((m_sections[i].m_dwCharacteristics & kSectionCode) == 0)
            continue;
        if (dwSizeOfCode == 0)
            dwBaseOfCode = m_sections[i].m_dwVirtualAddress;
        dwSizeOfCode += layout.m_rawDataSizes[i];
    }
    if (m_bPe32Plus) {
        WriteOptionalHeader64(file, layout, dwSizeOfCode, dwBaseOfCode);
        WriteSectionTable(file, layout);
        return;
    }
    const std::uint32_t dwOpt = layout.m_dwOptionalHeaderOffset;
    PutU16(file, dwOpt + optional_header::kMagic, m_wMagic);
    PutU8(file, dwOpt + optional_header::kMajorLinkerVersion, 1);
    PutU32(file, dwOpt + optional_header::kSizeOfCode, dwSizeOfCode);
    PutU32(file, dwOpt + optional_header::kAddressOfEntryPoint, m_dwEntryPoint);
    PutU32(file, dwOpt + optional_header::kBaseOfCode, dwBaseOfCode);
    PutU32(file, dwOpt + optional_header::kImageBase, m_dwImageBase);
    PutU32(file, dwOpt + optional_header::kSectionAlignment, m_dwSectionAlignment);
    PutU32(file, dwOpt + optional_header::kFileAlignment, m_dwFileAlignment);
    PutU16(file, dwOpt + optional_header::kMajorOperatingSystemVersion, 4);
    PutU16(file, dwOpt + optional_header::kMajorSubsystemVersion, 4);
    PutU32(file, dwOpt + optional_header::kSizeOfImage, layout.m_dwSizeOfImage);
    PutU32(file, dwOpt + optional_header::kSizeOfHeaders, layout.m_dwSizeOfHeaders);
    PutU16(file, dwOpt + optional_header::kSubsystem, m_wSubsystem);
    PutU16(file, dwOpt + optional_header::kDllCharacteristics, m_wDllCharacteristics);
    PutU32(file, dwOpt + optional_header::kSizeOfStackReserve, 0x100000);
    PutU32(file, dwOpt + optional_header::kSizeOfStackCommit, 0x1000);
    PutU32(file, dwOpt + optional_header::kSizeOfHeapReserve, 0x100000);
    PutU32(file, dwOpt + optional_header::kSizeOfHeapCommit, 0x1000);
    PutU32(file, dwOpt + optional_header::kNumberOfRvaAndSizes, m_dwNumberOfRvaAndSizes);
    for (std::uint32_t i = 0; i < kDataDirectoryCount; ++i) {
        const std::uint32_t dwEntry =
            dwOpt + optional_header::kDataDirectory + i * kDataDirectorySize;
        PutU32(file, dwEntry, m_dataDirectories[i].m_dwVirtualAddress);
        PutU32(file, dwEntry + 4, m_dataDirectories[i].m_dwSize);
    }
    WriteSectionTable(file, layout);
}

void CPeBuilder::WriteOptionalHeader64(ByteVector& file, const CPeLayout& layout,
                                       std::uint32_t dwSizeOfCode,
                                       std::uint32_t dwBaseOfCode) const {
    const std::uint32_t dwOpt = layout.m_dwOptionalHeaderOffset;
    auto putU64 = [&](std::uint32_t dwOffset, std::uint64_t qwValue) {
        PutU32(file, dwOpt + dwOffset, static_cast<std::uint32_t>(qwValue));
        PutU32(file, dwOpt + dwOffset + 4, static_cast<std::uint32_t>(qwValue >> 32));
    };
    PutU16(file, dwOpt + optional_header::kMagic, m_wMagic);
    PutU8(file, dwOpt + optional_header::kMajorLinkerVersion, 1);
    PutU32(file, dwOpt + optional_header::kSizeOfCode, dwSizeOfCode);
    PutU32(file, dwOpt + optional_header::kAddressOfEntryPoint, m_dwEntryPoint);
    PutU32(file, dwOpt + optional_header::kBaseOfCode, dwBaseOfCode);
    putU64(optional_header64::kImageBase, m_qwImageBase64);
    PutU32(file, dwOpt + optional_header::kSectionAlignment, m_dwSectionAlignment);
    PutU32(file, dwOpt + optional_header::kFileAlignment, m_dwFileAlignment);
    PutU16(file, dwOpt + optional_header::kMajorOperatingSystemVersion, 6);
    PutU16(file, dwOpt + optional_header::kMajorSubsystemVersion, 6);
    PutU32(file, dwOpt + optional_header::kSizeOfImage, layout.m_dwSizeOfImage);
    PutU32(file, dwOpt + optional_header::kSizeOfHeaders, layout.m_dwSizeOfHeaders);
    PutU16(file, dwOpt + optional_header::kSubsystem, m_wSubsystem);
    PutU16(file, dwOpt + optional_header::kDllCharacteristics, m_wDllCharacteristics);
    putU64(optional_header64::kSizeOfStackReserve, 0x200000);
    putU64(optional_header64::kSizeOfStackCommit, 0x1000);
    putU64(optional_header64::kSizeOfHeapReserve, 0x100000);
    putU64(optional_header64::kSizeOfHeapCommit, 0x1000);
    PutU32(file, dwOpt + optional_header64::kNumberOfRvaAndSizes, m_dwNumberOfRvaAndSizes);
    for (std::uint32_t i = 0; i < kDataDirectoryCount; ++i) {
        const std::uint32_t dwEntry =
            dwOpt + optional_header64::kDataDirectory + i * kDataDirectorySize;
        PutU32(file, dwEntry, m_dataDirectories[i].m_dwVirtualAddress);
        PutU32(file, dwEntry + 4, m_dataDirectories[i].m_dwSize);
    }
}

void CPeBuilder::WriteSectionTable(ByteVector& file, const CPeLayout& layout) const {
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const CSectionSpec& section = m_sections[i];
        const std::uint64_t qwHeader = layout.m_dwSectionTableOffset + kSectionHeaderSize * i;
        // A longer name is cut, so ".relocation" becomes ".relocat". A name that fills the field
        // has no closing zero, which the PE format allows.
        const std::size_t cchName =
            std::min<std::size_t>(section.m_strName.size(), kSectionNameSize);
        PutBytes(file, qwHeader + section_header::kName,
                 ByteVector(section.m_strName.begin(),
                            section.m_strName.begin() + static_cast<std::ptrdiff_t>(cchName)));
        PutU32(file, qwHeader + section_header::kVirtualSize, VirtualSizeOf(section));
        PutU32(file, qwHeader + section_header::kVirtualAddress, section.m_dwVirtualAddress);
        PutU32(file, qwHeader + section_header::kSizeOfRawData, layout.m_rawDataSizes[i]);
        PutU32(file, qwHeader + section_header::kPointerToRawData, layout.m_rawDataOffsets[i]);
        PutU32(file, qwHeader + section_header::kCharacteristics, section.m_dwCharacteristics);
    }
}

ByteVector CPeBuilder::Build() const {
    const CPeLayout layout = Layout();
    // Layout() caps the size at kMaxFileSize, which any size_t holds.
    static_assert(kMaxFileSize <= SIZE_MAX);
    ByteVector file(static_cast<std::size_t>(layout.m_cbFile), 0);
    // Section data first: where a forged PointerToRawData overlaps the headers,
    // the headers win.
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        if (IsDataWritten(m_sections[i], layout.m_rawDataOffsets[i]))
            PutBytes(file, layout.m_rawDataOffsets[i], m_sections[i].m_data);
    if (layout.m_bNtHeadersWritten) {
        WriteNtHeaders(file, layout);
        for (const CPoke& poke : m_optionalHeaderPokes)
            PutBytes(file, layout.m_dwOptionalHeaderOffset + poke.m_qwOffset, poke.m_bytes);
    }
    // The two DOS fields last, so they hold even when the NT headers overlap them.
    PutU16(file, 0, m_wDosMagic);
    PutU32(file, kLfanewOffset, static_cast<std::uint32_t>(m_nLfanew));
    for (const CPoke& poke : m_filePokes)
        PutBytes(file, poke.m_qwOffset, poke.m_bytes);
    if (m_cbTruncate && *m_cbTruncate < file.size())
        file.resize(*m_cbTruncate);
    return file;
}

ByteVector U32Bytes(std::initializer_list<std::uint32_t> values) {
    ByteVector bytes;
    // Writing at the current end appends, so three values give 12 bytes and an empty list gives
    // none.
    for (std::uint32_t value : values)
        PutU32(bytes, bytes.size(), value);
    return bytes;
}
