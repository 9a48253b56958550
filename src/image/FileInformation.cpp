#include "image/FileInformation.h"

#include "cmn/platform/Digest.h"
#include "image/DirectoryEntry.h"
#include "image/FileContent.h"
#include "image/WalkLimits.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace pe;

namespace {
// Bytes read at a time: the hashes and the entropy stream through a file of
// any size in this much memory.
constexpr std::size_t kChunkBytes = 1 << 20;

// Reads [qwOffset, qwOffset + qwSize) in chunks; false when a read fails.
template <typename Consume>
bool ReadChunks(const CFileContent& content, std::uint64_t qwOffset, std::uint64_t qwSize,
                Consume&& consume) {
    // One buffer per thread, kept: a fresh megabyte per section would be
    // mapped and unmapped each time, and the summary's jobs wait on each other
    // for the address space.
    thread_local std::vector<std::uint8_t> chunk(kChunkBytes);
    while (qwSize > 0) {
        const auto cb = static_cast<std::size_t>(std::min<std::uint64_t>(qwSize, kChunkBytes));
        if (!content.ReadAt(qwOffset, cb, chunk.data()))
            return false;
        consume(chunk.data(), cb);
        qwOffset += cb;
        qwSize -= cb;
    }
    return true;
}

// Four histograms side by side: one counter bumped byte after byte waits for
// its own previous store, and counting would be slower than hashing.
void CountBytes(const std::uint8_t* p, std::size_t cb, std::uint64_t (&counts)[256]) {
    std::uint32_t lanes[4][256] = {};
    std::size_t k = 0;
    for (; k + 4 <= cb; k += 4) {
        ++lanes[0][p[k]];
        ++lanes[1][p[k + 1]];
        ++lanes[2][p[k + 2]];
        ++lanes[3][p[k + 3]];
    }
    for (; k < cb; ++k)
        ++lanes[0][p[k]];
    for (int b = 0; b < 256; ++b)
        counts[b] += std::uint64_t{lanes[0][b]} + lanes[1][b] + lanes[2][b] + lanes[3][b];
}

struct CRawRange {
    std::uint64_t qwOffset = 0;
    std::uint64_t qwSize = 0;
};

// A section's raw data as far as it lies in the content: in the file at
// PointerToRawData; in a copied image at its RVA, where the loader put it.
CRawRange RawRange(const CImageReader& reader, std::uint32_t dwHeader, bool bCopy,
                   std::uint64_t cbContent) {
    auto record = CImageRecord::At(reader, dwHeader, section_header::kSize);
    if (!record)
        return {};
    const std::uint64_t qwStart = bCopy ? (*record)[section_header::kVirtualAddress]
                                        : (*record)[section_header::kPointerToRawData];
    const std::uint64_t qwClaimed = (*record)[section_header::kSizeOfRawData];
    if (qwStart >= cbContent)
        return {qwStart, 0};
    return {qwStart, std::min(qwClaimed, cbContent - qwStart)};
}

// --- raw data counted where the image holds it ------------------------------

// The loader lays out images of this section alignment and more section by
// section; below it, as the file is.
constexpr std::uint64_t kLaidOutAlignment = 0x1000;
// Checking that no two sections share bytes takes a pass per pair; tables of
// more sections than this are forged, and their data is read from the file.
constexpr std::size_t kMaxSectionsCountedInImage = 256;

std::uint64_t RoundUpTo(std::uint64_t qwValue, std::uint64_t qwAlign) {
    return (qwValue + qwAlign - 1) / qwAlign * qwAlign;
}

struct CSectionCopy {
    std::uint64_t qwRva = 0;
    std::uint64_t qwPointer = 0; // PointerToRawData
    std::uint64_t qwCopied = 0;  // what the loader copies from the file
    std::uint64_t qwReach = 0;   // the most a copy of it could fill
};

// Where the raw data of each section lies whole in the loaded image as the
// file holds it, so that counting it there spares reading the file again:
// the loader copied PointerToRawData's bytes to VirtualAddress, and no other
// copy, the headers' or another section's, can have reached them. Where
// that cannot be told for sure, none: the data is read from the file. All
// none for a copied image, whose content is the buffer already.
std::vector<std::optional<std::uint64_t>>
RawDataInImage(const CPeImage& image, const std::vector<std::uint32_t>& headers) {
    std::vector<std::optional<std::uint64_t>> inImage(headers.size());
    const CImageReader& reader = image.Reader();
    const ImagePos fileHeader = image.GetFileHeader();
    const ImagePos optional = image.GetOptionalHeader();
    auto lfanew = reader.Field(0, dos_header::kLfanew);
    if (image.GetMode() != ImageMode::FileMapping || !fileHeader || !optional || !lfanew ||
        headers.empty() || headers.size() > kMaxSectionsCountedInImage)
        return inImage;
    auto alignment = reader.Field(*optional, optional_header::kSectionAlignment);
    auto sizeOfHeaders = reader.Field(*optional, optional_header::kSizeOfHeaders);
    auto sizeOfOptional = reader.Field(*fileHeader, file_header::kSizeOfOptionalHeader);
    auto count = reader.Field(*fileHeader, file_header::kNumberOfSections);
    // The loader places the sections of the table behind the optional header
    // as its size says; the views read it at its fixed place. Only where both
    // are one table are its sections those the loader placed.
    const std::uint64_t qwTable =
        std::uint64_t{*lfanew} + nt_headers::kOptionalHeader.dwOffset + sizeOfOptional.value_or(0);
    if (!alignment || *alignment < kLaidOutAlignment || !sizeOfHeaders || !sizeOfOptional ||
        count != headers.size() || headers[0] != qwTable)
        return inImage;
    // The headers' copy ends before this, however the loader takes it.
    const std::uint64_t qwHeadersEnd = std::max<std::uint64_t>(
        {*sizeOfHeaders, qwTable + std::uint64_t{section_header::kSize} * headers.size(),
         std::uint64_t{*lfanew} + nt_headers::kSize64});
    const std::uint64_t cbImage = reader.Size();
    std::vector<CSectionCopy> copies(headers.size());
    for (std::size_t i = 0; i < headers.size(); ++i) {
        auto record = CImageRecord::At(reader, headers[i], section_header::kSize);
        if (!record)
            return inImage;
        const std::uint64_t qwRaw = (*record)[section_header::kSizeOfRawData];
        const std::uint64_t qwVirtual = (*record)[section_header::kVirtualSize];
        CSectionCopy& copy = copies[i];
        copy.qwRva = (*record)[section_header::kVirtualAddress];
        copy.qwPointer = (*record)[section_header::kPointerToRawData];
        if (qwRaw == 0 || copy.qwPointer == 0 || copy.qwRva >= cbImage)
            continue; // the loader copies none of it
        // A section's copy never passes its whole alignment units.
        const std::uint64_t qwUnits = RoundUpTo(qwVirtual != 0 ? qwVirtual : qwRaw, *alignment);
        copy.qwCopied = std::min({qwRaw, qwUnits, cbImage - copy.qwRva});
        copy.qwReach = std::max(qwRaw, qwUnits);
        if (copy.qwRva < qwHeadersEnd)
            return inImage; // the headers, the table among them, may not be the file's
    }
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const CRawRange range = RawRange(reader, headers[i], false, image.GetFileContent()->Size());
        const CSectionCopy& copy = copies[i];
        if (range.qwSize == 0 || range.qwOffset != copy.qwPointer || range.qwSize > copy.qwCopied ||
            image.FileBytesEnd(copy.qwRva) < copy.qwRva + range.qwSize)
            continue;
        bool bAlone = true;
        for (std::size_t j = 0; j < copies.size() && bAlone; ++j)
            bAlone = j == i || copies[j].qwReach == 0 ||
                     copies[j].qwRva >= copy.qwRva + range.qwSize ||
                     copies[j].qwRva + copies[j].qwReach <= copy.qwRva;
        if (bAlone)
            inImage[i] = copy.qwRva;
    }
    return inImage;
}

void AddOverlay(CFileFacts& facts, const CPeImage& image, const CFileContent& content,
                std::uint64_t qwSectionsEnd) {
    const std::uint64_t cbFile = content.Size();
    if (qwSectionsEnd >= cbFile)
        return;
    // The certificate table is no overlay: the signature tools append it there.
    std::uint64_t qwTableStart = cbFile, qwTableEnd = cbFile;
    auto table = GetDirectoryEntry(image.Reader(), data_directory::kSecurity);
    if (table && table->dwVirtualAddress != 0 && table->dwSize != 0) {
        qwTableStart = std::max<std::uint64_t>(table->dwVirtualAddress, qwSectionsEnd);
        qwTableEnd =
            std::min<std::uint64_t>(std::uint64_t{table->dwVirtualAddress} + table->dwSize, cbFile);
        if (qwTableStart >= qwTableEnd)
            qwTableStart = qwTableEnd = cbFile;
    }
    const std::uint64_t qwBefore = std::min(qwTableStart, cbFile) - qwSectionsEnd;
    const std::uint64_t qwAfter = cbFile - qwTableEnd;
    if (qwBefore + qwAfter == 0)
        return;
    COverlay overlay;
    overlay.qwOffset = qwBefore > 0 ? qwSectionsEnd : qwTableEnd;
    overlay.qwSize = qwBefore + qwAfter;
    std::uint8_t head[kOverlayHeadBytes];
    const auto cbHeadBefore =
        static_cast<std::size_t>(std::min<std::uint64_t>(qwBefore, kOverlayHeadBytes));
    const auto cbHeadAfter = static_cast<std::size_t>(
        std::min<std::uint64_t>(qwAfter, kOverlayHeadBytes - cbHeadBefore));
    if (content.ReadAt(qwSectionsEnd, cbHeadBefore, head) &&
        content.ReadAt(qwTableEnd, cbHeadAfter, head + cbHeadBefore))
        overlay.firstBytes.assign(head, head + cbHeadBefore + cbHeadAfter);
    facts.overlay = std::move(overlay);
}
} // namespace

double EntropyOfCounts(const std::uint64_t (&counts)[256], std::uint64_t qwTotal) {
    if (qwTotal == 0)
        return 0.0;
    double dEntropy = 0.0;
    for (std::uint64_t n : counts) {
        if (n == 0)
            continue;
        const double p = static_cast<double>(n) / static_cast<double>(qwTotal);
        dEntropy -= p * std::log2(p);
    }
    return dEntropy;
}

namespace {
// A range of raw data whose histogram is counted: once however many
// sections name it.
struct CCountedRange {
    std::uint64_t qwStart, qwEnd;
    std::uint64_t counts[256];
    std::optional<std::uint64_t> qwInImage; // where the image holds these bytes whole
};

// Counts the part of each range that lies in the chunk at qwChunk; ranges
// are sorted by start, and nNext is the first not yet reached.
void CountChunk(std::vector<CCountedRange>& ranges, std::vector<CCountedRange*>& active,
                std::size_t& nNext, std::uint64_t qwChunk, const std::uint8_t* p, std::size_t cb) {
    const std::uint64_t qwChunkEnd = qwChunk + cb;
    while (nNext < ranges.size() && ranges[nNext].qwStart < qwChunkEnd)
        active.push_back(&ranges[nNext++]);
    for (CCountedRange* pRange : active) {
        const std::uint64_t qwFrom = std::max(pRange->qwStart, qwChunk);
        const std::uint64_t qwTo = std::min(pRange->qwEnd, qwChunkEnd);
        if (qwFrom < qwTo)
            CountBytes(p + (qwFrom - qwChunk), static_cast<std::size_t>(qwTo - qwFrom),
                       pRange->counts);
    }
    std::erase_if(
        active, [qwChunkEnd](const CCountedRange* pRange) { return pRange->qwEnd <= qwChunkEnd; });
}

void UpdateDigests(CDigest& md5, CDigest& sha1, CDigest& sha256, unsigned nSet,
                   const std::uint8_t* p, std::size_t cb) {
    if (nSet & kDigestMd5)
        md5.Update(p, cb);
    if (nSet & kDigestSha1)
        sha1.Update(p, cb);
    if (nSet & kDigestSha256)
        sha256.Update(p, cb);
}

CFileDigests FinishDigests(CDigest& md5, CDigest& sha1, CDigest& sha256, unsigned nSet) {
    CFileDigests digests;
    if (nSet & kDigestMd5)
        digests.strMd5 = LowerHexText(md5.Finish());
    if (nSet & kDigestSha1)
        digests.strSha1 = LowerHexText(sha1.Finish());
    if (nSet & kDigestSha256)
        digests.strSha256 = LowerHexText(sha256.Finish());
    return digests;
}
} // namespace

CFileFacts GetFileFacts(const CPeImage& image, unsigned nDigestSet) {
    CFileFacts facts;
    const CFileContent* pContent = image.GetFileContent();
    if (!image.IsLoaded() || pContent == nullptr)
        return facts;
    facts.qwSize = pContent->Size();
    facts.bProcessCopy = image.GetMode() == ImageMode::ProcessCopy;
    facts.strImphash = ComputeImphash(image);

    std::vector<std::uint32_t> headers;
    image.GetSectionList(headers);
    std::vector<std::string> names;
    image.GetSectionNames(names);
    // The headers end the data when no section has any.
    const ImagePos optional = image.GetOptionalHeader();
    auto sizeOfHeaders =
        optional ? image.Reader().Field(*optional, optional_header::kSizeOfHeaders) : std::nullopt;
    std::uint64_t qwEnd = std::min<std::uint64_t>(sizeOfHeaders.value_or(0), facts.qwSize);

    // Which ranges are counted: forged tables repeat one range many times,
    // and all of them together stop at the budget.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> rangeOf;
    std::vector<CCountedRange> ranges;
    std::vector<std::optional<std::size_t>> sectionRange;
    const std::uint64_t qwBudget = facts.qwSize * walk_limits::kMaxEntropyReadsPerFileByte;
    std::uint64_t qwPlanned = 0;
    const std::vector<std::optional<std::uint64_t>> inImage = RawDataInImage(image, headers);
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const CRawRange range =
            RawRange(image.Reader(), headers[i], facts.bProcessCopy, facts.qwSize);
        CSectionEntropy entropy;
        entropy.strName = i < names.size() ? names[i] : std::string();
        entropy.qwOffset = range.qwOffset;
        entropy.qwSize = range.qwSize;
        if (range.qwSize > 0)
            qwEnd = std::max(qwEnd, range.qwOffset + range.qwSize);
        std::optional<std::size_t> nRange;
        auto known = rangeOf.find({range.qwOffset, range.qwSize});
        if (range.qwSize == 0) {
            // No bytes, no histogram: entropy 0.
        } else if (known != rangeOf.end()) {
            nRange = known->second;
        } else if (range.qwSize > qwBudget - qwPlanned ||
                   ranges.size() == walk_limits::kMaxEntropyRanges) {
            entropy.bCut = true;
            entropy.bRead = false;
        } else {
            qwPlanned += range.qwSize;
            nRange = ranges.size();
            rangeOf.emplace(std::make_pair(range.qwOffset, range.qwSize), ranges.size());
            ranges.push_back({range.qwOffset, range.qwOffset + range.qwSize, {}, inImage[i]});
        }
        sectionRange.push_back(nRange);
        facts.sections.push_back(std::move(entropy));
    }

    bool bCounted = true;
    if (nDigestSet != 0) {
        // One pass over every byte for the hashes and the histograms together.
        std::vector<std::size_t> order(ranges.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&ranges](std::size_t a, std::size_t b) {
            return ranges[a].qwStart < ranges[b].qwStart;
        });
        std::vector<CCountedRange> sorted;
        sorted.reserve(ranges.size());
        for (std::size_t i : order)
            sorted.push_back(ranges[i]);
        std::vector<CCountedRange*> active;
        std::size_t nNext = 0;
        CDigest md5(DigestKind::Md5), sha1(DigestKind::Sha1), sha256(DigestKind::Sha256);
        std::uint64_t qwChunk = 0;
        bCounted =
            ReadChunks(*pContent, 0, facts.qwSize, [&](const std::uint8_t* p, std::size_t cb) {
                UpdateDigests(md5, sha1, sha256, nDigestSet, p, cb);
                CountChunk(sorted, active, nNext, qwChunk, p, cb);
                qwChunk += cb;
            });
        if (bCounted)
            facts.digests = FinishDigests(md5, sha1, sha256, nDigestSet);
        for (std::size_t i = 0; i < order.size(); ++i)
            ranges[order[i]] = sorted[i];
    } else {
        for (CCountedRange& range : ranges) {
            CCountedRange* pRange = &range;
            const std::uint64_t qwSize = range.qwEnd - range.qwStart;
            auto bytes =
                range.qwInImage ? image.Reader().Bytes(*range.qwInImage, qwSize) : std::nullopt;
            if (bytes) {
                CountBytes(bytes->data(), bytes->size(), range.counts);
                continue;
            }
            bCounted = bCounted && ReadChunks(*pContent, range.qwStart, range.qwEnd - range.qwStart,
                                              [pRange](const std::uint8_t* p, std::size_t cb) {
                                                  CountBytes(p, cb, pRange->counts);
                                              });
        }
    }
    for (std::size_t i = 0; i < facts.sections.size(); ++i) {
        if (!sectionRange[i])
            continue;
        const CCountedRange& range = ranges[*sectionRange[i]];
        facts.sections[i].bRead = bCounted;
        facts.sections[i].dEntropy =
            bCounted ? EntropyOfCounts(range.counts, range.qwEnd - range.qwStart) : 0.0;
    }
    // A copied image has no bytes beyond its sections' places.
    if (!facts.bProcessCopy)
        AddOverlay(facts, image, *pContent, qwEnd);
    return facts;
}

std::optional<CFileDigests> ComputeFileDigests(const CPeImage& image, unsigned nSet) {
    const CFileContent* pContent = image.GetFileContent();
    if (!image.IsLoaded() || pContent == nullptr)
        return std::nullopt;
    return ComputeContentDigests(*pContent, nSet);
}

std::optional<CFileDigests> ComputeContentDigests(const CFileContent& content, unsigned nSet) {
    CDigest md5(DigestKind::Md5), sha1(DigestKind::Sha1), sha256(DigestKind::Sha256);
    if (!ReadChunks(content, 0, content.Size(), [&](const std::uint8_t* p, std::size_t cb) {
            UpdateDigests(md5, sha1, sha256, nSet, p, cb);
        }))
        return std::nullopt;
    return FinishDigests(md5, sha1, sha256, nSet);
}
