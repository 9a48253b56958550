/*
 * Owns one PE image in memory layout, with what has been worked out from it. LoadFile and
 * LoadFileBytes differ in how they read bytes: each hands a read function to LoadLaidOut, which
 * plans the layout, copies the file into a new buffer and notes which ranges the file filled.
 * AdoptBuffer then checks the buffer and makes it the object's own. The accessors read through
 * m_reader and answer with an absent value while nothing is loaded. Release drops the buffer
 * together with the results cached from it, so it must run before another image is loaded.
 */
#include "image/PeImage.h"

#include "image/FileContent.h"
#include "image/ImageLayout.h"
#include "image/ResourceWalk.h"

#include "cmn/platform/FileRead.h"
#include "cmn/platform/ImageMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

CPeImage::~CPeImage() {
    Release();
}

std::uint8_t* CPeImage::AllocateBuffer(std::size_t cb) {
    return AllocateImageBlock(cb);
}

void CPeImage::FreeBuffer(std::uint8_t* pBuffer, std::size_t cb) {
    FreeImageBlock(pBuffer, cb);
}

// Takes ownership of pBuffer even on failure, when it frees it, so the caller must not free it
// again. The previous image must already be released, because m_pBase is overwritten.
std::int32_t CPeImage::AdoptBuffer(std::uint8_t* pBuffer, std::size_t cb, ImageMode mode) {
    if (!SealImageBlock(pBuffer, cb) || !IsValidPe(CImageReader(pBuffer, cb))) {
        FreeBuffer(pBuffer, cb);
        return -2;
    }
    m_pBase = pBuffer;
    m_cbSize = cb;
    const std::size_t cbPage = SystemPageSize();
    // Rounds up to whole pages: with pages of 4096 bytes, 5000 becomes 8192 and 8192 stays as it
    // is.
    m_cbMapped = (cb + cbPage - 1) / cbPage * cbPage;
    m_bLoaded = 1;
    m_nMode = mode;
    m_reader = CImageReader(m_pBase, m_cbSize);
    // A process copy uses the buffer itself as its content; the file loaders set their own once
    // LoadLaidOut succeeds.
    if (mode == ImageMode::ProcessCopy)
        m_pContent = FileContentOver(m_pBase, m_cbSize);
    return 0;
}

// Also works on an empty object, as the loaders and the destructor call it without a test. Any new
// member that caches something from the buffer has to be reset here, or the next image would be
// answered with the last one's data.
void CPeImage::Release() {
    // Freeing needs the size, so this comes before m_cbSize is cleared.
    if (m_pBase != nullptr)
        FreeBuffer(m_pBase, m_cbSize);
    m_pBase = nullptr;
    m_bLoaded = 0;
    m_nMode = ImageMode::None;
    m_cbSize = 0;
    m_cbMapped = 0;
    m_reader = CImageReader();
    m_bBlocksWalked = false;
    m_relocationBlocks.clear();
    m_relocationBlocks.shrink_to_fit();
    m_relocationBlocksCut.reset();
    m_bDescriptorsWalked = false;
    m_importDescriptors.clear();
    m_importDescriptors.shrink_to_fit();
    m_importDescriptorsCut.reset();
    m_sectionLookup.reset();
    m_pResourceTree.reset();
    m_pDelayImportWalk.reset();
    m_certificateTable.clear();
    m_certificateTable.shrink_to_fit();
    m_vecFileRuns.clear();
    m_vecFileRuns.shrink_to_fit();
    m_pContent.reset();
}

// The previous image is gone even when this fails. -1 stands for a null path, -2 for a file that
// cannot be opened, laid out or validated.
std::int32_t CPeImage::LoadFile(const char* pszPath) {
    Release();
    if (pszPath == nullptr)
        return -1;
    // Held by pointer because the open file outlives this call: on success it moves into
    // m_pContent.
    auto pFile = std::make_unique<CReadFile>();
    if (!pFile->Open(pszPath))
        return -2;
    const CReadFile& file = *pFile;
    FileReadAt readAt = [&](std::uint64_t offset, std::size_t len, std::uint8_t* dest) {
        return file.ReadAt(offset, len, dest);
    };
    const std::int32_t nResult = LoadLaidOut(readAt, file.Size());
    if (nResult == 0)
        m_pContent = FileContentOf(std::move(pFile));
    return nResult;
}

std::int32_t CPeImage::LoadFileBytes(const std::uint8_t* pData, std::size_t cbData) {
    Release();
    if (pData == nullptr)
        return -1;
    FileReadAt readAt = [&](std::uint64_t offset, std::size_t len, std::uint8_t* dest) {
        // Testing the offset first keeps the subtraction from wrapping. With 100 bytes, a read of
        // 20 at offset 90 fails, as only 10 are left.
        if (offset > cbData || len > cbData - offset)
            return false;
        std::memcpy(dest, pData + offset, len);
        return true;
    };
    const std::int32_t nResult = LoadLaidOut(readAt, cbData);
    if (nResult == 0)
        m_pContent = FileContentCopyOf(pData, cbData);
    return nResult;
}

std::int32_t CPeImage::LoadLaidOut(const FileReadAt& readAt, std::uint64_t cbFile) {
    CImageLayoutPlan plan;
    if (PlanImageLayout(readAt, cbFile, plan) != 0)
        return -2;
    std::size_t cbImage = plan.cbBuffer;
    std::uint8_t* pBuffer = AllocateBuffer(cbImage);
    if (pBuffer == nullptr)
        return -2;
    // Every copy goes through readAt: noting where each lands tells the
    // bytes of the file from the zeros around them. The layout also reads
    // the headers through it into buffers of its own, which are no runs.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> vecRuns;
    const auto uBuffer = reinterpret_cast<std::uintptr_t>(pBuffer);
    const FileReadAt noteRun = [&](std::uint64_t qwOffset, std::size_t cb, std::uint8_t* pDest) {
        const auto uDest = reinterpret_cast<std::uintptr_t>(pDest);
        // Compared as integers, since ordering pointers into unrelated buffers is not defined. The
        // first test keeps the subtraction from wrapping.
        const bool bInBuffer = uDest >= uBuffer && uDest - uBuffer < cbImage;
        if (bInBuffer)
            PrepareImageRange(pDest, cb);
        if (!readAt(qwOffset, cb, pDest))
            return false;
        // Meaningful only for a destination in the buffer; elsewhere it may wrap, and it goes
        // unused.
        const std::uint64_t qwAt = uDest - uBuffer;
        // Noted only after the read succeeded, as a range whose end is exclusive.
        if (bInBuffer && cb > 0)
            vecRuns.emplace_back(qwAt, qwAt + cb);
        return true;
    };
    if (CopyImageLayout(noteRun, cbFile, plan, pBuffer) != 0) {
        // AdoptBuffer has not taken the buffer yet, so it is freed here; after the call below it
        // no longer may be.
        FreeBuffer(pBuffer, cbImage);
        return -2;
    }
    const std::int32_t nResult = AdoptBuffer(pBuffer, cbImage, ImageMode::FileMapping);
    if (nResult == 0) {
        ReadCertificateTable(readAt, cbFile);
        // Sorting lets one pass join runs that touch or overlap: 0x1000-0x1200 and 0x1200-0x1300
        // become 0x1000-0x1300. Taking the larger end covers a run lying wholly inside the one
        // before. FileBytesEnd relies on the result being sorted and disjoint.
        std::sort(vecRuns.begin(), vecRuns.end());
        for (const auto& run : vecRuns) {
            if (!m_vecFileRuns.empty() && run.first <= m_vecFileRuns.back().second)
                m_vecFileRuns.back().second = std::max(m_vecFileRuns.back().second, run.second);
            else
                m_vecFileRuns.push_back(run);
        }
    }
    return nResult;
}

// Gives the end of the file's bytes that run on from qwRva, or qwRva itself when the file fills
// nothing there. In a process copy everything up to the buffer's end counts as filled.
std::uint64_t CPeImage::FileBytesEnd(std::uint64_t qwRva) const {
    if (m_nMode == ImageMode::ProcessCopy)
        return std::max<std::uint64_t>(qwRva, m_cbSize);
    // Finds the first run that starts past qwRva; only the run before it can hold the address.
    // With one run 0x1000-0x1300, 0x1100 gives 0x1300, while 0x500 and 0x1300 give themselves.
    auto next =
        std::upper_bound(m_vecFileRuns.begin(), m_vecFileRuns.end(), qwRva,
                         [](std::uint64_t qw, const std::pair<std::uint64_t, std::uint64_t>& run) {
                             return qw < run.first;
                         });
    if (next == m_vecFileRuns.begin() || std::prev(next)->second <= qwRva)
        return qwRva;
    return std::prev(next)->second;
}

// --- headers -----------------------------------------------------------------

ImagePos CPeImage::GetDosHeader() const {
    return IsLoaded() ? ImagePos{0} : std::nullopt;
}
ImagePos CPeImage::GetNtHeaders() const {
    // The :: is needed: without it the name would mean this member, which takes no reader.
    return IsLoaded() ? ::GetNtHeaders(m_reader) : std::nullopt;
}
ImagePos CPeImage::GetFileHeader() const {
    return IsLoaded() ? ::GetFileHeader(m_reader) : std::nullopt;
}
ImagePos CPeImage::GetOptionalHeader() const {
    return IsLoaded() ? ::GetOptionalHeader(m_reader) : std::nullopt;
}
std::int32_t CPeImage::GetSectionCount() const {
    return IsLoaded() ? ::GetSectionCount(m_reader) : -1;
}

// Goes straight to the header by its index, so it also reaches headers behind an empty one, where
// GetSectionList stops.
ImagePos CPeImage::GetSectionAt(std::int32_t nIndex) const {
    ImagePos first = IsLoaded() ? GetFirstSection(m_reader) : std::nullopt;
    if (!first || nIndex < 0 || nIndex >= GetSectionCount())
        return std::nullopt;
    std::uint64_t offset =
        *first + std::uint64_t{pe::section_header::kSize} * static_cast<std::uint32_t>(nIndex);
    if (!m_reader.Fits(offset, 1, pe::section_header::kSize))
        return std::nullopt;
    return static_cast<std::uint32_t>(offset);
}

// May list fewer sections than NumberOfSections: the walk ends after a header whose VirtualAddress
// and PointerToRawData are both 0, which is itself still listed, or at the buffer's end. On -1 the
// vector is left as it was.
std::int32_t CPeImage::GetSectionList(std::vector<std::uint32_t>& sections) const {
    if (!IsLoaded())
        return -1;
    sections.clear();
    std::int32_t nCount = GetSectionCount();
    ImagePos current = GetFirstSection(m_reader);
    // The first header must itself lie in the buffer; the walk checks the rest.
    if (current && !m_reader.Fits(*current, 1, pe::section_header::kSize))
        current.reset();
    while (current && static_cast<std::int32_t>(sections.size()) < nCount) {
        sections.push_back(*current);
        current = GetNextSection(m_reader, current);
    }
    return static_cast<std::int32_t>(sections.size());
}

std::int32_t CPeImage::GetSectionNames(std::vector<std::string>& names) const {
    std::vector<std::uint32_t> sections;
    std::int32_t nCount = GetSectionList(sections);
    if (nCount < 0)
        return nCount;
    names.clear();
    for (std::uint32_t section : sections)
        names.push_back(ReadSectionName(m_reader, section));
    return nCount;
}

// Built on first use and kept until Release, which also ends the life of the returned reference.
const CSectionLookup& CPeImage::SectionLookup() const {
    if (!m_sectionLookup)
        m_sectionLookup.emplace(m_reader);
    return *m_sectionLookup;
}

// Both give what SectionNameOfRva and RvaToOffset give for the buffer, through
// the lookup instead of a walk over the table.
std::string CPeImage::GetSectionNameOfRva(std::uint32_t rva) const {
    if (!IsLoaded())
        return "UnKnown";
    ImagePos section = SectionLookup().Find(rva);
    return section ? ReadSectionName(m_reader, *section) : "UnKnown";
}

ImagePos CPeImage::GetSectionOfRva(std::uint32_t rva) const {
    return IsLoaded() ? SectionLookup().Find(rva) : std::nullopt;
}

// 0 means that nothing is loaded; an RVA outside every section comes back unchanged.
std::uint32_t CPeImage::RvaToOffset(std::uint32_t rva) const {
    if (!IsLoaded())
        return 0;
    ImagePos position = SectionLookup().Find(rva);
    auto section =
        position ? CImageRecord::At(m_reader, *position, pe::section_header::kSize) : std::nullopt;
    if (!section)
        return rva;
    return (*section)[pe::section_header::kPointerToRawData] +
           (rva - (*section)[pe::section_header::kVirtualAddress]);
}

// For callers that map many nearby RVAs: the hint keeps the last range, both ends included, and
// the delta that holds throughout it, so a hit needs no lookup. A hint is not tied to an image and
// must not be carried over to another one.
std::uint32_t CPeImage::RvaToOffset(std::uint32_t rva, CRvaOffsetHint& hint) const {
    if (hint.bValid && rva >= hint.dwFirst && rva <= hint.dwLast)
        return rva + hint.dwDelta;
    if (!IsLoaded())
        return 0;
    ImagePos position = SectionLookup().Find(rva, hint.dwFirst, hint.dwLast);
    auto section =
        position ? CImageRecord::At(m_reader, *position, pe::section_header::kSize) : std::nullopt;
    // As RvaToOffset: the RVA itself outside every section.
    hint.dwDelta = section ? (*section)[pe::section_header::kPointerToRawData] -
                                 (*section)[pe::section_header::kVirtualAddress]
                           : 0;
    hint.bValid = true;
    return rva + hint.dwDelta;
}

// Tests against the SizeOfImage the header states, not against the buffer, so a 1 does not promise
// that the byte can be read.
int CPeImage::IsPtrInImage(std::uint64_t pos) const {
    ImagePos optional = GetOptionalHeader();
    if (!optional)
        return 0;
    // Both fields lie at the same offsets in PE32 and PE32+, so the PE32 descriptors serve for
    // either.
    auto alignment = m_reader.Field(*optional, pe::optional_header::kSectionAlignment);
    auto sizeOfImage = m_reader.Field(*optional, pe::optional_header::kSizeOfImage);
    if (!alignment || !sizeOfImage)
        return 0;
    std::uint64_t cbImage = *sizeOfImage;
    // Rounds up to the section alignment: 0x2345 with 0x1000 becomes 0x3000. An alignment of 0 is
    // skipped because it would divide by zero, and 64 bits keep a size near 4 GiB from wrapping.
    if (*alignment != 0 && cbImage % *alignment != 0)
        cbImage = (cbImage / *alignment + 1) * *alignment;
    return pos < cbImage ? 1 : 0;
}
