/*
 * Hashes a file around the parts its signature leaves out and compares the result with the digest
 * a PKCS#7 record holds. FirstSignatureState finds the record in the certificate table and hands
 * the data behind its header to CheckAuthenticode. That decodes the record first, because the
 * record names the algorithm ComputeAuthenticodeDigest must use. Record offsets count from the
 * start of the certificate table, while the hashed ranges are file offsets. An empty digest means
 * it could not be computed and counts as no match.
 */
#include "image/Authenticode.h"

#include "image/CertificateTable.h"
#include "image/DirectoryEntry.h"
#include "image/FileContent.h"

#include <algorithm>

using namespace pe;

namespace {
constexpr std::size_t kChunkBytes = 1 << 20;
// Where the data directory starts in a PE32+ optional header, whose
// ImageBase and stack and heap sizes are 64 bits wide.
constexpr std::uint32_t kPe32PlusMagic = 0x20B;
// The certificate table's entry has index 4 and entries take 8 bytes, so in PE32+ it lies at 112 +
// 4 * 8 = 144 from the optional header's start.
constexpr std::uint32_t kPe32PlusDataDirectory = 112;

// Half-open file offsets: qwEnd is the first byte not hashed.
struct CRange {
    std::uint64_t qwStart, qwEnd;
};

// Needs a chunk of at least kChunkBytes. An empty range succeeds without a read; after a failure
// the digest may already hold part of the range, so the caller must drop it.
bool HashRange(CDigest& digest, const CFileContent& content, CRange range,
               std::vector<std::uint8_t>& chunk) {
    for (std::uint64_t qw = range.qwStart; qw < range.qwEnd;) {
        const auto cb =
            static_cast<std::size_t>(std::min<std::uint64_t>(range.qwEnd - qw, kChunkBytes));
        if (!content.ReadAt(qw, cb, chunk.data()))
            return false;
        digest.Update(chunk.data(), cb);
        qw += cb;
    }
    return true;
}
} // namespace

const char* SignatureStateText(SignatureState eState) {
    switch (eState) {
    case SignatureState::None:
        return "none";
    case SignatureState::DigestMatches:
        return "digest matches";
    case SignatureState::DigestDiffers:
        return "digest differs";
    case SignatureState::SignatureInvalid:
        return "signature invalid";
    case SignatureState::NotVerified:
        return "not verified";
    }
    return "";
}

std::vector<std::uint8_t> ComputeAuthenticodeDigest(const CPeImage& image, DigestKind eKind) {
    const CFileContent* pContent = image.GetFileContent();
    const ImagePos optional = image.GetOptionalHeader();
    if (!image.IsLoaded() || pContent == nullptr || !optional ||
        image.GetMode() != ImageMode::FileMapping)
        return {};
    auto table = GetDirectoryEntry(image.Reader(), data_directory::kSecurity);
    auto magic = image.Reader().Field(*optional, optional_header::kMagic);
    // Unlike the other directories, this one gives a file offset and not an RVA, so it can be
    // compared with the file's size below.
    if (!table || !magic || table->dwVirtualAddress == 0)
        return {};
    // The headers lie at the same offsets in the file and in the buffer.
    const std::uint64_t qwCheckSum = *optional + optional_header::kCheckSum.dwOffset;
    const std::uint64_t qwDirectory =
        *optional +
        (*magic == kPe32PlusMagic ? kPe32PlusDataDirectory
                                  : optional_header::kDataDirectory.dwOffset) +
        std::uint64_t{data_directory::kSize} * data_directory::kSecurity;
    const std::uint64_t cbFile = pContent->Size();
    // Both ends are cut to the file: in a file of 1000 bytes, a table at 900 with size 200 ends at
    // 1000, and the range after it is empty.
    const std::uint64_t qwTableStart = std::min<std::uint64_t>(table->dwVirtualAddress, cbFile);
    const std::uint64_t qwTableEnd = std::min<std::uint64_t>(qwTableStart + table->dwSize, cbFile);
    // A table starting before the end of its own directory entry would make the ranges below
    // overlap or run backwards.
    if (qwDirectory + data_directory::kSize > qwTableStart)
        return {};
    CDigest digest(eKind);
    std::vector<std::uint8_t> chunk(kChunkBytes);
    // The order matters, since the digest depends on it. With a PE32+ optional header at 152, the
    // ranges are [0, 216), [220, 296), [304, table start) and [table end, file end).
    for (CRange range :
         {CRange{0, qwCheckSum}, CRange{qwCheckSum + 4, qwDirectory},
          CRange{qwDirectory + data_directory::kSize, qwTableStart}, CRange{qwTableEnd, cbFile}})
        if (!HashRange(digest, *pContent, range, chunk))
            return {};
    return digest.Finish();
}

CAuthenticodeCheck CheckAuthenticode(const CPeImage& image, std::uint32_t dwDataOffset,
                                     std::uint32_t cbData) {
    // The state starts as SignatureInvalid, which is what the early returns for a bad range or an
    // undecodable record report.
    CAuthenticodeCheck check;
    if (!CanVerifyAuthenticode()) {
        check.eState = SignatureState::NotVerified;
        return check;
    }
    const std::vector<std::uint8_t>& table = image.GetCertificateTable();
    // The offset is tested first so that the subtraction cannot wrap; adding the two 32-bit values
    // could.
    if (dwDataOffset > table.size() || cbData > table.size() - dwDataOffset)
        return check;
    check.signature = DecodeAuthenticode({table.data() + dwDataOffset, cbData});
    if (!check.signature)
        return check;
    check.strSignedDigest = LowerHexText(check.signature->signedDigest);
    auto kind = DigestKindOfOid(check.signature->strDigestOid);
    if (kind) {
        check.strDigestName = DigestName(*kind);
        check.strFileDigest = LowerHexText(ComputeAuthenticodeDigest(image, *kind));
    }
    // Without the test for empty, a failed computation would match an empty signed digest.
    check.bDigestMatches =
        !check.strFileDigest.empty() && check.strFileDigest == check.strSignedDigest;
    // A broken link outranks the file's digest: a matching digest proves nothing when the
    // signature does not vouch for it.
    if (!check.signature->bMessageDigestMatches || !check.signature->bSignatureVerifies)
        check.eState = SignatureState::SignatureInvalid;
    else
        check.eState =
            check.bDigestMatches ? SignatureState::DigestMatches : SignatureState::DigestDiffers;
    return check;
}

SignatureState FirstSignatureState(const CPeImage& image, std::string* pstrSigner) {
    const std::vector<std::uint8_t>& table = image.GetCertificateTable();
    const CCertificateList list = WalkCertificates(table);
    const CImageReader reader(table.data(), table.size());
    for (const CCertificateEntry& entry : list.vecEntries) {
        auto type = reader.Field(entry.dwOffset, win_certificate::kCertificateType);
        if (type != win_certificate::kTypePkcsSignedData)
            continue;
        // Asked only once a PKCS#7 record is found, so a file without one is still reported as
        // None in a build without a verifier.
        if (!CanVerifyAuthenticode())
            return SignatureState::NotVerified;
        // dwLength counts the header too, so a record no longer than that has no data, and the
        // subtraction below would wrap.
        if (!entry.bWhole || entry.dwLength <= win_certificate::kHeaderSize)
            return SignatureState::SignatureInvalid;
        const CAuthenticodeCheck check =
            CheckAuthenticode(image, entry.dwOffset + win_certificate::kHeaderSize,
                              entry.dwLength - win_certificate::kHeaderSize);
        // The name is given for any record that decodes, even when its state is bad; otherwise the
        // caller's string is left as it was.
        if (pstrSigner != nullptr && check.signature)
            *pstrSigner = check.signature->strSignerCn;
        return check.eState;
    }
    return SignatureState::None;
}
