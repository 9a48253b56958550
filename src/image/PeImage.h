#pragma once
// One PE image held in a read-only buffer in memory layout, with the header
// accessors and the import, export and relocation walks over it.

#include "cmn/ImageReader.h"
#include "image/PeHeaders.h"
#include "image/SectionLookup.h"
#include "image/WalkCut.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CResourceTree;
struct CDelayImportWalk;
class CFileContent;

enum class ImageMode : std::int32_t { None = 0, ProcessCopy = 1, FileMapping = 2 };

using ImportDescriptorList = std::vector<std::uint32_t>;
using ImportDllNameList = std::vector<std::uint32_t>;
using RelocationBlockList = std::vector<std::uint32_t>;

// The import descriptor listed last when its thunks' names ran out of
// walk_limits::kMaxNameBytesInDirectory, and the thunks its arrays list.
struct CImportThunkNamesCut {
    std::size_t nDescriptor;
    std::uint32_t dwThunks;
};

class CPeImage {
public:
    CPeImage() = default;
    ~CPeImage();
    CPeImage(const CPeImage&) = delete;
    CPeImage& operator=(const CPeImage&) = delete;

    // --- loading -------------------------------------------------------------
    // 0 on success, -1 for a null path, -2 when the file is no loadable image.
    std::int32_t LoadFile(const char* pszPath);
    // The same loader over the bytes of a file already in memory.
    std::int32_t LoadFileBytes(const std::uint8_t* pData, std::size_t cbData);
    // Copies a module out of a running process (see PeImageProcess.cpp).
    // 0; -1 pid 0, base 0 or size 0; -2 cannot open or allocate; -3 read failed;
    // -4 not a PE image.
    std::int32_t LoadProcessMemory(std::uint32_t dwProcessId, std::uint64_t qwBaseAddress,
                                   std::uint32_t dwSize);
    void Release();

    bool IsLoaded() const { return m_bLoaded != 0; }
    ImageMode GetMode() const { return m_nMode; }
    const std::uint8_t* GetBase() const { return m_pBase; }
    std::size_t GetSize() const { return m_cbSize; }
    // The bounded view of the buffer; empty while nothing is loaded.
    const CImageReader& Reader() const { return m_reader; }

    // --- headers (empty results while nothing is loaded) ----------------------
    ImagePos GetDosHeader() const;
    ImagePos GetNtHeaders() const;
    ImagePos GetFileHeader() const;
    ImagePos GetOptionalHeader() const;
    std::int32_t GetSectionCount() const;
    ImagePos GetSectionAt(std::int32_t nIndex) const;
    std::int32_t GetSectionList(std::vector<std::uint32_t>& sections) const;
    std::int32_t GetSectionNames(std::vector<std::string>& names) const;
    std::string GetSectionNameOfRva(std::uint32_t rva) const;
    std::uint32_t RvaToOffset(std::uint32_t rva) const;
    // The same for many RVAs near each other (a relocation block's targets):
    // the section found for one answers, through the hint, every RVA the
    // lookup gives the same section.
    struct CRvaOffsetHint {
        bool bValid = false;
        std::uint32_t dwFirst = 0;
        std::uint32_t dwLast = 0;
        std::uint32_t dwDelta = 0; // the offset less the RVA, modulo 2^32
    };
    std::uint32_t RvaToOffset(std::uint32_t rva, CRvaOffsetHint& hint) const;
    // The header of the first section that holds the RVA.
    ImagePos GetSectionOfRva(std::uint32_t rva) const;
    // 1 when the position lies inside SizeOfImage rounded up to SectionAlignment.
    int IsPtrInImage(std::uint64_t pos) const;

    // --- imports ---------------------------------------------------------------
    ImagePos GetImportDirectory() const;
    ImagePos GetNextImportDescriptor(ImagePos descriptor) const;
    // Up to the terminator, walk_limits::kMaxImportDescriptors, the
    // descriptor whose thunks reach walk_limits::kMaxImportThunksInDirectory,
    // or the one whose names pass walk_limits::kMaxNameBytesInDirectory: the
    // one whose DLL name would pass it is not listed, the one whose thunks'
    // names would is the last.
    // pCut, when given, tells whether a limit cut the list (as for every walk
    // below that takes one).
    std::int32_t GetImportDescriptors(ImportDescriptorList& descriptors,
                                      WalkCut* pCut = nullptr) const;
    std::int32_t GetImportDllNames(ImportDllNameList& names, WalkCut* pCut = nullptr) const;
    ImagePos GetImportDescriptor(std::int32_t nIndex) const;
    ImagePos GetImportDllName(ImagePos descriptor) const;
    ImagePos GetFirstThunkArray(ImagePos descriptor) const;
    ImagePos GetOriginalFirstThunkArray(ImagePos descriptor) const;
    // The entries of a thunk array up to its zero terminator, cut at the buffer's
    // end and at walk_limits::kMaxThunks. Returns their number.
    // Entries are 4 bytes wide in PE32, 8 (IMAGE_THUNK_DATA64) in PE32+.
    std::int32_t GetThunkValues(ImagePos array, std::vector<std::uint64_t>& values,
                                WalkCut* pCut = nullptr) const;
    // The same for the array of the nIndex-th import descriptor, where the
    // names its thunks show pass walk_limits::kMaxNameBytesInDirectory also
    // cut before the thunk whose name would pass it, in both of its arrays.
    std::int32_t GetImportThunkValues(std::int32_t nIndex, ImagePos array,
                                      std::vector<std::uint64_t>& values,
                                      WalkCut* pCut = nullptr) const;

    // --- exports ---------------------------------------------------------------
    ImagePos GetExportDirectory() const;
    bool HasExportDirectory() const;
    ImagePos GetExportDllName() const;
    // Each returns the number of entries copied, -1 without an export directory,
    // -2 when the array's RVA or count is 0. Arrays are cut at the buffer's end
    // and at the limits of WalkLimits.h.
    std::int32_t GetExportFunctionRvas(std::vector<std::uint32_t>& rvas,
                                       WalkCut* pCut = nullptr) const;
    std::int32_t GetExportNameRvas(std::vector<std::uint32_t>& rvas, WalkCut* pCut = nullptr) const;
    std::int32_t GetExportNameOrdinals(std::vector<std::uint16_t>& ordinals,
                                       WalkCut* pCut = nullptr) const;

    // --- base relocations -------------------------------------------------------
    ImagePos GetRelocationDirectory() const;
    bool HasRelocationDirectory() const;
    ImagePos GetNextRelocationBlock(ImagePos block) const;
    std::int32_t GetRelocationBlocks(RelocationBlockList& blocks, WalkCut* pCut = nullptr) const;
    ImagePos GetRelocationBlock(std::int32_t nIndex) const;
    std::int32_t GetRelocationEntryCount(ImagePos block) const;
    std::int32_t GetRelocationEntry(ImagePos block, std::int32_t i) const;
    // The entries the block claims, cut at the buffer's end and at
    // walk_limits::kMaxRelocationEntries. Returns their number.
    std::int32_t SplitRelocationEntries(ImagePos block, std::vector<std::uint16_t>& offsets,
                                        std::vector<std::uint16_t>& types,
                                        WalkCut* pCut = nullptr) const;

    // The delay-load descriptors, walked on the first question (DelayImportWalk.h).
    const CDelayImportWalk& GetDelayImportWalk() const;

    // --- resources and certificates ----------------------------------------------
    // The resource directory, walked on the first question (ResourceWalk.h).
    const CResourceTree& GetResourceTree() const;
    // The certificate table as the file holds it: it is not mapped, so only a
    // file load reads it, bounded by the file's size and
    // walk_limits::kMaxCertificateTableSize. Empty for a process copy, without
    // a table, or when the entry leaves the file.
    const std::vector<std::uint8_t>& GetCertificateTable() const { return m_certificateTable; }
    // Where the run of bytes that the file filled, and that holds qwRva, ends:
    // past it lie pages the loader left zero, which no byte of the file pays
    // for. qwRva itself when the file filled no byte there; the image's end
    // for a process copy, whose every byte is the process's own.
    std::uint64_t FileBytesEnd(std::uint64_t qwRva) const;
    // The bytes the image came from (image/FileContent.h): the file for a file
    // load, the copied image for a process copy; null while nothing is loaded.
    // For a process copy it reads the buffer, so it lives no longer than the load.
    const CFileContent* GetFileContent() const { return m_pContent.get(); }

private:
    // Takes a read-write block of cb bytes for a new image (cmn/platform/ImageMemory.h);
    // null on failure.
    std::uint8_t* AllocateBuffer(std::size_t cb);
    // Seals the buffer read-only and, when it holds a PE image, makes it current.
    std::int32_t AdoptBuffer(std::uint8_t* pBuffer, std::size_t cb, ImageMode mode);
    void FreeBuffer(std::uint8_t* pBuffer, std::size_t cb);
    std::int32_t
    LoadLaidOut(const std::function<bool(std::uint64_t, std::size_t, std::uint8_t*)>& readAt,
                std::uint64_t cbFile);

    std::uint8_t* m_pBase = nullptr;
    std::int32_t m_bLoaded = 0;
    ImageMode m_nMode = ImageMode::None;
    std::size_t m_cbSize = 0;   // bytes of the image in the buffer
    std::size_t m_cbMapped = 0; // bytes of the mapping (whole pages)
    CImageReader m_reader;
    // The buffer never changes while loaded, so the relocation block chain and
    // the import descriptor array are walked once and their entries found by
    // index in constant time: a view per entry would otherwise walk them again
    // for each one, quadratic in a forged directory of tens of thousands.
    mutable bool m_bBlocksWalked = false;
    mutable RelocationBlockList m_relocationBlocks;
    mutable WalkCut m_relocationBlocksCut;
    mutable bool m_bDescriptorsWalked = false;
    mutable ImportDescriptorList m_importDescriptors;
    mutable WalkCut m_importDescriptorsCut;
    mutable std::optional<CImportThunkNamesCut> m_importThunkNamesCut;
    // The section table as ranges, for the file offset and section name of an
    // RVA; made on the first question.
    mutable std::optional<CSectionLookup> m_sectionLookup;
    // Shared only so the type may stay incomplete here.
    mutable std::shared_ptr<const CResourceTree> m_pResourceTree;
    mutable std::shared_ptr<const CDelayImportWalk> m_pDelayImportWalk;
    std::vector<std::uint8_t> m_certificateTable;
    // The runs of the buffer a file load copied from the file, in order, joined.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_vecFileRuns;
    std::shared_ptr<const CFileContent> m_pContent;
    void ReadCertificateTable(
        const std::function<bool(std::uint64_t, std::size_t, std::uint8_t*)>& readAt,
        std::uint64_t cbFile);

    const CSectionLookup& SectionLookup() const;
    // The block chain as the views list it, and the limit that cut it, if any.
    WalkCut WalkBlocks(RelocationBlockList& blocks) const;
};

// The bytes of one thunk array entry: 4 in PE32, 8 in PE32+.
std::uint32_t GetThunkSize(const CImageReader& image);
// The ordinal flag: bit 31 of a 4-byte thunk, bit 63 of an 8-byte one.
bool IsOrdinalThunk(std::uint64_t qwThunk, std::uint32_t cbThunk = pe::thunk::kSize);
// The ordinal: the low 31 bits.
std::uint32_t GetThunkOrdinal(std::uint64_t qwThunk);
// The RVA of the hint/name record: the 4-byte thunk itself, the low 31 bits of
// an 8-byte one.
std::uint32_t GetThunkNameRva(std::uint64_t qwThunk, std::uint32_t cbThunk = pe::thunk::kSize);
std::int32_t GetRelocationType(std::uint32_t dwEntry);
std::int32_t GetRelocationOffset(std::uint32_t dwEntry);
