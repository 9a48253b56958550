#pragma once
// What a file is, beside its structures: its size and hashes, the imphash of
// its imports, the entropy of each section's raw data and the overlay. The
// hashes read every byte, so they are computed only when asked for; the rest
// reads the sections and the import names once.

#include "image/PeImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Entropy from which a section's data likely is compressed or encrypted.
inline constexpr double kHighEntropy = 7.2;

enum DigestSet : unsigned { kDigestMd5 = 1, kDigestSha1 = 2, kDigestSha256 = 4, kDigestAll = 7 };
struct CFileDigests {
    std::string strMd5, strSha1, strSha256; // lower-case hex, empty where not asked
};

struct CSectionEntropy {
    std::string strName;
    std::uint64_t qwOffset = 0; // where its raw data starts: a file offset, or an RVA in a copy
    std::uint64_t qwSize = 0;   // the raw data's bytes that are there
    double dEntropy = 0.0;      // Shannon, bits per byte; 0 for no bytes
    bool bRead = true;          // false when the bytes could not be read
    // Not read: the sections before it read walk_limits::kMaxEntropyReadsPerFileByte
    // times the file already.
    bool bCut = false;
};

struct COverlay {
    std::uint64_t qwOffset = 0;           // its first byte in the file
    std::uint64_t qwSize = 0;             // its bytes, the certificate table's not counted
    std::vector<std::uint8_t> firstBytes; // up to kOverlayHeadBytes of them
};
inline constexpr std::size_t kOverlayHeadBytes = 16;

struct CFileFacts {
    std::uint64_t qwSize = 0;  // of the file, or of the copied image
    bool bProcessCopy = false; // then hashes and entropy are those of the copy
    std::string strImphash;    // empty without imports
    std::vector<CSectionEntropy> sections;
    std::optional<COverlay> overlay;     // none when nothing lies past the sections
    std::optional<CFileDigests> digests; // when asked for and every byte was read
};

// Empty facts while nothing is loaded. With a set of digests, one pass over
// every byte gives them and the sections' entropy together.
CFileFacts GetFileFacts(const CPeImage& image, unsigned nDigestSet = 0);
// One pass over every byte of the file (or the copied image); none when it
// cannot be read whole.
std::optional<CFileDigests> ComputeFileDigests(const CPeImage& image, unsigned nSet = kDigestAll);
// The same over any bytes, an image's or not.
std::optional<CFileDigests> ComputeContentDigests(const CFileContent& content,
                                                  unsigned nSet = kDigestAll);

// The imphash's input: "dll.function" pairs, lower-cased, joined by commas.
std::string ImphashText(const CPeImage& image);
// MD5 of ImphashText; empty without imports.
std::string ComputeImphash(const CPeImage& image);
// Shannon entropy of a byte histogram.
double EntropyOfCounts(const std::uint64_t (&counts)[256], std::uint64_t qwTotal);
