// What the file is: size, hashes, imphash, each section's entropy and the
// overlay. The hashes read every byte of the file, so a caller that lists
// every view at once (the dump's --all) may leave them out.

#include "image/FileInformation.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <cstdio>
#include <string>

namespace {
constexpr const char* kNone = "-";

// Three decimals are kept, so 7.2 shows as "7.200". snprintf never writes past the 32 bytes and
// terminates what it writes.
std::string EntropyText(double dEntropy) {
    char szText[32];
    std::snprintf(szText, sizeof szText, "%.3f", dEntropy);
    return szText;
}

std::string SizeText(std::uint64_t qwSize) {
    return std::to_string(qwSize) + " 字节";
}
} // namespace

int CPeListCtrl::ShowFileInformation() {
    const CPeImage& image = GetImage();
    if (!image.IsLoaded())
        return 0;
    // The result is the difference from this count, so rows already in the list are not counted as
    // this view's.
    const int nBefore = RowCount();
    // With hashes off the digest mask is 0. The three hash rows are still added below, with a note
    // that says why they have no value.
    const CFileFacts facts = GetFileFacts(image, m_bFileHashes ? unsigned{kDigestAll} : 0u);
    auto add = [this](std::string strFile, std::string strMemory, std::string strDefinition,
                      std::string strValue, std::string strNote) {
        AddRow({std::move(strFile), std::move(strMemory), std::move(strDefinition),
                std::move(strValue), std::move(strNote)});
    };
    const char* pszCopyNote = "从进程复制的映像的散列，不是磁盘上文件的";
    add(kNone, kNone, "FileSize", FormatAddress(facts.qwSize),
        facts.bProcessCopy ? FormatNote("从进程复制的映像的大小", SizeText(facts.qwSize))
                           : FormatNote("文件的大小", SizeText(facts.qwSize)));

    const std::optional<CFileDigests>& digests = facts.digests;
    const struct {
        const char* pszName;
        // A pointer to member lets one loop read all three digests. It is applied only when
        // digests holds a value.
        std::string CFileDigests::*pstrDigest;
    } kDigestRows[] = {{"MD5", &CFileDigests::strMd5},
                       {"SHA-1", &CFileDigests::strSha1},
                       {"SHA-256", &CFileDigests::strSha256}};
    for (const auto& row : kDigestRows) {
        std::string strNote = facts.bProcessCopy ? pszCopyNote : "文件的散列";
        // The switch is tested before the missing digests, so hashes that were never asked for are
        // not reported as a read failure.
        if (!m_bFileHashes)
            strNote = "未计算：散列要读整个文件，只在查看本节点时计算";
        else if (!digests)
            strNote = "无法读取文件，未能计算";
        add(kNone, kNone, row.pszName, digests ? (*digests).*row.pstrDigest : std::string(kNone),
            strNote);
    }
    add(kNone, kNone, "Imphash", facts.strImphash.empty() ? std::string(kNone) : facts.strImphash,
        facts.strImphash.empty() ? "没有导入表"
                                 : "导入的散列：小写的\"dll.函数\"，以逗号连接后的 MD5");

    for (std::size_t i = 0; i < facts.sections.size(); ++i) {
        const CSectionEntropy& section = facts.sections[i];
        // This size note survives only for a section whose entropy was computed. A cut or
        // unreadable section replaces it, and high entropy is appended to it. bCut is tested
        // first, so a section skipped for the read limit is not called unreadable.
        std::string strNote = FormatNote("节的原始数据的熵(比特/字节)", SizeText(section.qwSize));
        if (section.bCut)
            strNote = "未计算：各节的原始数据合计已读了文件大小的 4 倍或 4096 段 "
                      "(walk_limits::kMaxEntropyReadsPerFileByte, kMaxEntropyRanges)";
        else if (!section.bRead)
            strNote = "无法读取节的原始数据";
        else if (section.dEntropy >= kHighEntropy)
            strNote += "；不低于 7.2，很可能是压缩或加密的数据";
        // The offset is a file position for a file and a memory position for a process copy, so it
        // goes into just one of the two address columns.
        const std::string strPlace = FormatAddress(section.qwOffset);
        add(facts.bProcessCopy ? kNone : strPlace, facts.bProcessCopy ? strPlace : kNone,
            "Entropy[" + std::to_string(i) + "] " + section.strName,
            section.bRead ? EntropyText(section.dEntropy) : std::string(kNone), strNote);
    }

    if (facts.bProcessCopy) {
        add(kNone, kNone, "Overlay", kNone, "从进程复制的模块没有附加数据");
    } else if (!facts.overlay) {
        add(kNone, kNone, "Overlay", kNone, "最后一节的数据之后没有附加数据");
    } else {
        // Both overlay rows carry the same file offset: the first gives the size, the second the
        // leading bytes, or "-" when there are none.
        const COverlay& overlay = *facts.overlay;
        add(FormatAddress(overlay.qwOffset), kNone, "Overlay", FormatAddress(overlay.qwSize),
            FormatNote("附加数据：最后一节的数据之后、证书表之外的字节", SizeText(overlay.qwSize)));
        add(FormatAddress(overlay.qwOffset), kNone, "Overlay.FirstBytes",
            overlay.firstBytes.empty()
                ? std::string(kNone)
                : FormatBytes(overlay.firstBytes.data(), overlay.firstBytes.size()),
            "附加数据的前 16 字节");
    }
    return RowCount() - nBefore;
}
