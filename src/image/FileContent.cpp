/*
 * Serves ranged reads of an image's bytes from one of three sources behind CFileContent: an open
 * file, borrowed memory or an owned copy. The copy delegates its reads to a borrowed view of its
 * own vector, so both memory sources share one bounds check. Reads change no member.
 */
#include "image/FileContent.h"

#include <cstring>

namespace {
class COpenFileContent final : public CFileContent {
public:
    explicit COpenFileContent(std::unique_ptr<CReadFile> pFile) : m_pFile(std::move(pFile)) {}
    std::uint64_t Size() const override { return m_pFile->Size(); }
    bool ReadAt(std::uint64_t qwOffset, std::size_t cb, std::uint8_t* pDest) const override {
        const std::uint64_t cbFile = m_pFile->Size();
        // Compared by subtraction because qwOffset + cb could wrap: with 100 bytes, offset 90 and
        // cb 20, 20 exceeds the 10 left.
        if (qwOffset > cbFile || cb > cbFile - qwOffset)
            return false;
        return cb == 0 || m_pFile->ReadAt(qwOffset, cb, pDest);
    }

private:
    std::unique_ptr<CReadFile> m_pFile;
};

class CBytesContent final : public CFileContent {
public:
    CBytesContent(const std::uint8_t* pData, std::size_t cb) : m_pData(pData), m_cb(cb) {}
    std::uint64_t Size() const override { return m_cb; }
    bool ReadAt(std::uint64_t qwOffset, std::size_t cb, std::uint8_t* pDest) const override {
        if (qwOffset > m_cb || cb > m_cb - qwOffset)
            return false;
        // An empty read succeeds without memcpy, which must not be given null pointers even for
        // zero bytes.
        if (cb > 0)
            std::memcpy(pDest, m_pData + qwOffset, cb);
        return true;
    }

private:
    const std::uint8_t* m_pData;
    std::size_t m_cb;
};

class CCopiedContent final : public CFileContent {
public:
    CCopiedContent(const std::uint8_t* pData, std::size_t cb)
        : m_bytes(pData, pData + cb), m_view(m_bytes.data(), m_bytes.size()) {}
    std::uint64_t Size() const override { return m_view.Size(); }
    bool ReadAt(std::uint64_t qwOffset, std::size_t cb, std::uint8_t* pDest) const override {
        return m_view.ReadAt(qwOffset, cb, pDest);
    }

private:
    // Must stay declared before m_view: members are initialised in this order, and the view takes
    // this vector's pointer.
    std::vector<std::uint8_t> m_bytes;
    CBytesContent m_view;
};
} // namespace

// pFile must not be null, since Size and ReadAt use it unchecked; the result owns it.
std::shared_ptr<const CFileContent> FileContentOf(std::unique_ptr<CReadFile> pFile) {
    return std::make_shared<COpenFileContent>(std::move(pFile));
}

std::shared_ptr<const CFileContent> FileContentCopyOf(const std::uint8_t* pData, std::size_t cb) {
    return std::make_shared<CCopiedContent>(pData, cb);
}

std::shared_ptr<const CFileContent> FileContentOver(const std::uint8_t* pData, std::size_t cb) {
    return std::make_shared<CBytesContent>(pData, cb);
}
