#pragma once
// The name bytes one directory's lists read, counted against
// walk_limits::kMaxNameBytesInDirectory. Entries of a forged directory may all
// name one long name, and each row would read and show it again: 0xFFFF thunks
// naming one name of 4 KiB make 256 MiB of text from 256 KiB of thunks.

#include "cmn/ImageReader.h"

#include <cstddef>
#include <cstdint>

// The longest name a list shows; views/DirectoryText.h reads names with it.
inline constexpr std::size_t kMaxShownNameLength = 0x1000;

// The bytes that showing the name at qwPos reads: its text up to its zero or
// kMaxShownNameLength, or, with no zero to end it, as far as the search for
// one goes; 0 when it starts outside the buffer.
std::uint64_t NameBytesRead(const CImageReader& reader, std::uint64_t qwPos);

class CNameBudget {
public:
    // Counts cb more bytes; false, counting nothing, when they would pass
    // walk_limits::kMaxNameBytesInDirectory.
    bool Take(std::uint64_t cb);
    bool TakeName(const CImageReader& reader, std::uint64_t qwPos) {
        return Take(NameBytesRead(reader, qwPos));
    }

private:
    std::uint64_t m_cbTaken = 0;
};
