#pragma once
// The bytes an image was loaded from, for what the memory layout does not
// keep: the file hashes, each section's raw data, the overlay and the bytes
// the signature covers. A file load keeps its file open for them (as a
// mapped view would keep it); a module copied out of a process answers with
// the copied image itself.

#include "cmn/platform/FileRead.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CFileContent {
public:
    virtual ~CFileContent() = default;
    virtual std::uint64_t Size() const = 0;
    // Exactly cb bytes from qwOffset; false when they are not all there or
    // cannot be read. May be called from several threads at once.
    virtual bool ReadAt(std::uint64_t qwOffset, std::size_t cb, std::uint8_t* pDest) const = 0;
};

// Over an open file.
std::shared_ptr<const CFileContent> FileContentOf(std::unique_ptr<CReadFile> pFile);
// Over a copy of the bytes.
std::shared_ptr<const CFileContent> FileContentCopyOf(const std::uint8_t* pData, std::size_t cb);
// Over bytes the caller keeps alive as long as the result.
std::shared_ptr<const CFileContent> FileContentOver(const std::uint8_t* pData, std::size_t cb);
