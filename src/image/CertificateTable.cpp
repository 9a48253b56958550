/*
 * Keeps the file's certificate table at load time and later splits it into records. The security
 * directory's address is used as a file offset, so the bytes come through readAt and not from the
 * mapped image. Record offsets count from the table's start.
 */
#include "image/CertificateTable.h"

#include "image/DirectoryEntry.h"
#include "image/WalkLimits.h"

using namespace pe;

void CPeImage::ReadCertificateTable(
    const std::function<bool(std::uint64_t, std::size_t, std::uint8_t*)>& readAt,
    std::uint64_t cbFile) {
    auto entry = GetDirectoryEntry(m_reader, data_directory::kSecurity);
    // The address is compared with the file size first, so the subtraction cannot wrap: in a file
    // of 1000 bytes, address 900 leaves 100, and a size of 200 is refused. The size limit holds
    // before the table is allocated.
    if (!entry || entry->dwVirtualAddress == 0 || entry->dwSize == 0 ||
        entry->dwSize > walk_limits::kMaxCertificateTableSize || entry->dwVirtualAddress > cbFile ||
        entry->dwSize > cbFile - entry->dwVirtualAddress)
        return;
    std::vector<std::uint8_t> table(entry->dwSize);
    if (readAt(entry->dwVirtualAddress, table.size(), table.data()))
        m_certificateTable = std::move(table);
}

CCertificateList WalkCertificates(const std::vector<std::uint8_t>& table) {
    CCertificateList list;
    const CImageReader reader(table.data(), table.size());
    std::uint64_t qwOffset = 0;
    while (reader.Fits(qwOffset, 1, win_certificate::kHeaderSize)) {
        if (list.vecEntries.size() >= walk_limits::kMaxCertificates) {
            // The records beyond the limit are not counted; one more is known to have room for its
            // header.
            list.cut =
                CWalkCut{"kMaxCertificates", static_cast<std::uint32_t>(list.vecEntries.size()),
                         list.vecEntries.size() + 1};
            TraceWalkCut("安全数据", *list.cut);
            break;
        }
        const std::uint32_t dwLength = *reader.Field(qwOffset, win_certificate::kLength);
        // Listed before its length is judged, so a record that ends the walk still shows up.
        list.vecEntries.push_back(
            {static_cast<std::uint32_t>(qwOffset), dwLength, reader.Fits(qwOffset, 1, dwLength)});
        if (dwLength < win_certificate::kHeaderSize)
            break;
        // Rounded up to the next boundary: a record at 0 with length 0x1235 puts the next at
        // 0x1238.
        const std::uint64_t qwNext = qwOffset + dwLength;
        qwOffset = (qwNext + win_certificate::kAlignment - 1) / win_certificate::kAlignment *
                   win_certificate::kAlignment;
    }
    return list;
}
