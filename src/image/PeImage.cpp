#include "image/PeImage.h"

#include "image/ImageLayout.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define LUMVEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMVEX_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef LUMVEX_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {
std::size_t PageSize() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t RoundUpToPages(std::size_t cb) {
    const std::size_t cbPage = PageSize();
    return (cb + cbPage - 1) / cbPage * cbPage;
}

// The image's pages and one guard page behind them.
std::size_t MappingSize(std::size_t cb) {
    return RoundUpToPages(cb) + PageSize();
}

// Marks the bytes behind the image, up to the guard page's end, as not to be
// touched. The mapping is no heap block, so without this AddressSanitizer
// would let a read run past the image's end into the rest of its last page.
void PoisonTail([[maybe_unused]] std::uint8_t* pBuffer, [[maybe_unused]] std::size_t cb) {
#ifdef LUMVEX_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(pBuffer + cb, MappingSize(cb) - cb);
#endif
}

// Only the tail: the shadow of a 4 GiB image would cost 512 MiB to clear.
void UnpoisonTail([[maybe_unused]] std::uint8_t* pBuffer, [[maybe_unused]] std::size_t cb) {
#ifdef LUMVEX_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(pBuffer + cb, MappingSize(cb) - cb);
#endif
}

bool ReadFully(int fd, std::uint64_t offset, std::size_t len, std::uint8_t* dest) {
    while (len > 0) {
        ssize_t got = pread(fd, dest, len, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        dest += got;
        offset += static_cast<std::uint64_t>(got);
        len -= static_cast<std::size_t>(got);
    }
    return true;
}

// Closes a file descriptor on every path out of the loader.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor() {
        if (m_fd >= 0)
            close(m_fd);
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};
} // namespace

CPeImage::~CPeImage() {
    Release();
}

std::uint8_t* CPeImage::AllocateBuffer(std::size_t cb) {
    if (cb == 0)
        return nullptr;
    // Untouched pages of an anonymous mapping cost no memory, so a huge
    // SizeOfImage is harmless; only the bytes copied in are ever resident.
    void* p = mmap(nullptr, MappingSize(cb), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    auto* pBuffer = static_cast<std::uint8_t*>(p);
    // A read that slips past the image's last page faults at once instead of
    // reading whatever mapping happens to follow.
    if (mprotect(pBuffer + RoundUpToPages(cb), PageSize(), PROT_NONE) != 0) {
        munmap(pBuffer, MappingSize(cb));
        return nullptr;
    }
    PoisonTail(pBuffer, cb);
    return pBuffer;
}

void CPeImage::FreeBuffer(std::uint8_t* pBuffer, std::size_t cb) {
    if (pBuffer == nullptr)
        return;
    // The next mapping at this address must not inherit the marks.
    UnpoisonTail(pBuffer, cb);
    munmap(pBuffer, MappingSize(cb));
}

std::int32_t CPeImage::AdoptBuffer(std::uint8_t* pBuffer, std::size_t cb, ImageMode mode) {
    if (mprotect(pBuffer, RoundUpToPages(cb), PROT_READ) != 0 ||
        !IsValidPe(CImageReader(pBuffer, cb))) {
        FreeBuffer(pBuffer, cb);
        return -2;
    }
    m_pBase = pBuffer;
    m_cbSize = cb;
    m_cbMapped = RoundUpToPages(cb);
    m_bLoaded = 1;
    m_nMode = mode;
    m_reader = CImageReader(m_pBase, m_cbSize);
    return 0;
}

void CPeImage::Release() {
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
    m_bDescriptorsWalked = false;
    m_importDescriptors.clear();
    m_importDescriptors.shrink_to_fit();
    m_sectionLookup.reset();
}

std::int32_t CPeImage::LoadFile(const char* pszPath) {
    Release();
    if (pszPath == nullptr)
        return -1;
    CFileDescriptor file(open(pszPath, O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (file.Get() < 0 || fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return -2;
    FileReadAt readAt = [&](std::uint64_t offset, std::size_t len, std::uint8_t* dest) {
        return ReadFully(file.Get(), offset, len, dest);
    };
    return LoadLaidOut(readAt, static_cast<std::uint64_t>(st.st_size));
}

std::int32_t CPeImage::LoadFileBytes(const std::uint8_t* pData, std::size_t cbData) {
    Release();
    if (pData == nullptr)
        return -1;
    FileReadAt readAt = [&](std::uint64_t offset, std::size_t len, std::uint8_t* dest) {
        if (offset > cbData || len > cbData - offset)
            return false;
        std::memcpy(dest, pData + offset, len);
        return true;
    };
    return LoadLaidOut(readAt, cbData);
}

std::int32_t CPeImage::LoadLaidOut(const FileReadAt& readAt, std::uint64_t cbFile) {
    CImageLayoutPlan plan;
    if (PlanImageLayout(readAt, cbFile, plan) != 0)
        return -2;
    std::size_t cbImage = plan.dwSizeOfImage;
    std::uint8_t* pBuffer = AllocateBuffer(cbImage);
    if (pBuffer == nullptr)
        return -2;
    if (CopyImageLayout(readAt, cbFile, plan, pBuffer) != 0) {
        FreeBuffer(pBuffer, cbImage);
        return -2;
    }
    return AdoptBuffer(pBuffer, cbImage, ImageMode::FileMapping);
}

// --- headers -----------------------------------------------------------------

ImagePos CPeImage::GetDosHeader() const {
    return IsLoaded() ? ImagePos{0} : std::nullopt;
}
ImagePos CPeImage::GetNtHeaders() const {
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

int CPeImage::IsPtrInImage(std::uint64_t pos) const {
    ImagePos optional = GetOptionalHeader();
    if (!optional)
        return 0;
    auto alignment = m_reader.Field(*optional, pe::optional_header::kSectionAlignment);
    auto sizeOfImage = m_reader.Field(*optional, pe::optional_header::kSizeOfImage);
    if (!alignment || !sizeOfImage)
        return 0;
    std::uint64_t cbImage = *sizeOfImage;
    if (*alignment != 0 && cbImage % *alignment != 0)
        cbImage = (cbImage / *alignment + 1) * *alignment;
    return pos < cbImage ? 1 : 0;
}
