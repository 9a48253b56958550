// The certificate table lies in the file only: its directory entry holds a
// file offset, and the loader keeps the table's bytes beside the image. Rows
// therefore show file addresses and "-" as the address in memory.

#include "image/Authenticode.h"
#include "image/CertificateSigner.h"
#include "image/DirectoryEntry.h"
#include "views/CertificateText.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <array>
#include <string>

using namespace pe;

namespace {
constexpr const char* kNotMapped = "-";

// A revision that is not listed here is shown as its number with the fallback text passed to
// NameOfValue.
constexpr std::array<ValueName, 2> kRevisions{{
    {0x0100, "WIN_CERT_REVISION_1_0"},
    {0x0200, "WIN_CERT_REVISION_2_0"},
}};

// The signer of a PKCS#7 record, as rows after the record's own.
int AddSignerRows(CPeListCtrl& list, std::basic_string_view<std::uint8_t> der) {
    // Each path returns the number of rows it added, since ShowCertificate sums these into its own
    // result. A build that cannot decode signers still adds one row to say so.
    if (!CanDecodeSigners()) {
        list.AddRow(
            {"", kNotMapped, "PKCS#7", kNestedValue, "本程序构建时没有 OpenSSL，签名者未解码"});
        return 1;
    }
    auto signer = DecodePkcs7Signer(der);
    if (!signer) {
        list.AddRow({"", kNotMapped, "PKCS#7", kNestedValue, "无法解码的 PKCS#7 签名数据"});
        return 1;
    }
    list.AddRow({"", kNotMapped, "Signer.Subject", signer->strSubject, "签名者"});
    list.AddRow({"", kNotMapped, "Signer.Issuer", signer->strIssuer, "签名者证书的颁发者"});
    // A signature may carry no signing time. The row is kept with the unreadable text, so the
    // count of three holds either way.
    list.AddRow(
        {"", kNotMapped, "SigningTime",
         signer->strSigningTime.empty() ? std::string(kUnreadableCell) : signer->strSigningTime,
         "签名时间"});
    return 3;
}

const char* YesNo(bool b) {
    return b ? "是" : "否";
}

// Whether the signature covers this file, and the certificates it carries.
int AddVerificationRows(CPeListCtrl& list, const CAuthenticodeCheck& check) {
    // Fixes the first two columns: these rows describe decoded content, so they have no file
    // address and no memory address.
    auto add = [&list](std::string strDefinition, std::string strValue, std::string strNote) {
        list.AddRow(
            {"", kNotMapped, std::move(strDefinition), std::move(strValue), std::move(strNote)});
    };
    // The number of rows varies with the certificates, so it is measured as a difference. Two
    // certificates give 6 rows before the loop, 5 for each certificate and the trust row: 6 + 10 +
    // 1 = 17.
    const int nBefore = list.RowCount();
    // Without a decoded signature there is nothing to dereference below, so the state is reported
    // in a single row.
    if (!check.signature) {
        add("Authenticode", SignatureStateText(check.eState),
            "不是可验证的 Authenticode 签名：内容不是 SpcIndirectDataContent，"
            "或签名者的证书不在其中");
        return list.RowCount() - nBefore;
    }
    const CAuthenticodeSignature& signature = *check.signature;
    // An empty digest name means an algorithm this program does not compute; the row then falls
    // back to the OID from the signature.
    add("DigestAlgorithm",
        check.strDigestName.empty() ? signature.strDigestOid : check.strDigestName,
        check.strDigestName.empty() ? "SpcIndirectDataContent 的摘要算法；本程序不计算它"
                                    : "SpcIndirectDataContent 的摘要算法");
    add("SpcIndirectDataContent.Digest", check.strSignedDigest, "签名中保存的文件摘要");
    add("AuthenticodeDigest",
        check.strFileDigest.empty() ? std::string(kUnreadableCell) : check.strFileDigest,
        check.bDigestMatches
            ? "本文件的摘要（除 CheckSum、证书表的目录项和证书表外的全部字节）：与签名中的一致"
            : "本文件的摘要（除 CheckSum、证书表的目录项和证书表外的全部字节）：与签名中的不一致");
    // This and the next row are separate checks: one ties the signed content to the messageDigest
    // attribute, the other ties the attributes to the signer's key.
    add("MessageDigest", YesNo(signature.bMessageDigestMatches),
        "SpcIndirectDataContent 的散列等于签名属性 messageDigest");
    add("Signature", YesNo(signature.bSignatureVerifies), "签名者证书的公钥验证签名属性上的签名");
    add("SignatureState", SignatureStateText(check.eState), "签名的状态");
    for (std::size_t i = 0; i < signature.certificates.size(); ++i) {
        const CCarriedCertificate& certificate = signature.certificates[i];
        const std::string strPrefix = "Certificate[" + std::to_string(i) + "].";
        // The certificate that ends the chain has no successor, so bSignedByNext holds its
        // self-signed check and the label changes to match.
        const bool bLast = certificate.bEndsChain;
        add(strPrefix + "Subject", certificate.strSubject, "证书的主体");
        add(strPrefix + "Issuer", certificate.strIssuer, "证书的颁发者");
        add(strPrefix + "NotBefore", certificate.strNotBefore, "有效期的开始");
        add(strPrefix + "NotAfter", certificate.strNotAfter, "有效期的结束");
        // The result is optional. An empty one shows as unreadable, which keeps a check that could
        // not be made apart from one that failed.
        add(strPrefix + (bLast ? "SelfSigned" : "SignedByNext"),
            certificate.bSignedByNext ? YesNo(*certificate.bSignedByNext)
                                      : std::string(kUnreadableCell),
            bLast ? "链的最后一张：是否由它自己签名（颁发者不在其中时无法检查）"
                  : "是否由下一张证书（它的颁发者）签名");
    }
    add("Trust", "-", "不判断根证书是否可信");
    return list.RowCount() - nBefore;
}

// Explains a table that yielded no records: a module copied from a process has no such bytes,
// while for a file the claimed offset and size are shown.
std::string MissingTableNote(const CPeImage& image, const CDirectoryEntry& entry) {
    if (image.GetMode() == ImageMode::ProcessCopy)
        return "证书表不在内存中：它只在文件里，不会被装入，从进程复制的模块没有它";
    return FormatNote("证书表不在文件之内，无法读取", "文件偏移 " +
                                                          FormatHex(entry.dwVirtualAddress, 4) +
                                                          "，大小 " + FormatHex(entry.dwSize, 4));
}
} // namespace

int CPeListCtrl::ShowCertificate(int nIndex) {
    const CPeImage& image = GetImage();
    auto directory = GetDirectoryEntry(image.Reader(), data_directory::kSecurity);
    // For this directory VirtualAddress is a file offset, and 0 means that there is no table.
    if (!image.IsLoaded() || !directory || directory->dwVirtualAddress == 0)
        return 0;
    const std::vector<std::uint8_t>& table = image.GetCertificateTable();
    const CCertificateList list = WalkCertificates(table);
    // The directory names a table but the walk found no record. Index 0 gets one explanatory row,
    // and other indexes get none.
    if (list.vecEntries.empty()) {
        if (nIndex != 0)
            return 0;
        AddRow({FormatHex(directory->dwVirtualAddress, 4), kNotMapped, "WIN_CERTIFICATE",
                kNestedValue, MissingTableNote(image, *directory)});
        return 1;
    }
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= list.vecEntries.size())
        return 0;
    const CCertificateEntry& entry = list.vecEntries[static_cast<std::size_t>(nIndex)];
    // Reads from the table's own bytes, so positions given to this reader count from the table's
    // start and not from the image's.
    const CImageReader reader(table.data(), table.size());
    // Adds three offsets: the table in the file, the record in the table, the field in the record.
    // A table at 0x5000 with a record at 0x200 puts wRevision, at 4, at 0x5204.
    auto fileAddress = [&](CField field) {
        return FormatHex(directory->dwVirtualAddress + entry.dwOffset + field.dwOffset, 4);
    };
    auto revision = reader.Field(entry.dwOffset, win_certificate::kRevision);
    auto type = reader.Field(entry.dwOffset, win_certificate::kCertificateType);
    std::string strLengthNote = "本项的长度(字节)，含头部";
    // The short length is tested first, so a record that is both too short and not whole gets the
    // note about the header.
    if (entry.dwLength < win_certificate::kHeaderSize)
        strLengthNote += "；短于头部，证书表到此为止";
    else if (!entry.bWhole)
        strLengthNote += "；超出证书表的末尾";
    AddRow({fileAddress(win_certificate::kLength), kNotMapped, "DWORD  dwLength",
            FormatHex(entry.dwLength, 4), strLengthNote});
    AddRow({fileAddress(win_certificate::kRevision), kNotMapped, "WORD   wRevision",
            FormatHexOrUnreadable(revision, 2),
            FormatNote("版本", revision ? NameOfValue(*revision, kRevisions, "未知")
                                        : std::string(kUnreadableCell))});
    AddRow({fileAddress(win_certificate::kCertificateType), kNotMapped, "WORD   wCertificateType",
            FormatHexOrUnreadable(type, 2),
            FormatNote("证书类型", type ? CertificateTypeName(static_cast<std::uint16_t>(*type))
                                        : std::string(kUnreadableCell))});
    // The subtraction is unsigned: a length of 4 less the 8-byte header would wrap to 4294967292,
    // so short records count as having no data.
    const std::uint32_t cbData = entry.dwLength > win_certificate::kHeaderSize
                                     ? entry.dwLength - win_certificate::kHeaderSize
                                     : 0;
    AddRow(
        {FormatHex(directory->dwVirtualAddress + entry.dwOffset + win_certificate::kHeaderSize, 4),
         kNotMapped, "BYTE   bCertificate[]", kNestedValue,
         FormatNote("证书数据", std::to_string(cbData) + " 字节")});
    // Counts the four rows just added; a row added above must be counted here too.
    int nRows = 4;
    // The bytes are taken with value() and no further test, which relies on bWhole: the record
    // must end within the table. An unreadable type is an empty optional and never equals the
    // constant.
    if (type == win_certificate::kTypePkcsSignedData && entry.bWhole && cbData > 0) {
        nRows += AddSignerRows(
            *this, reader.Bytes(entry.dwOffset + win_certificate::kHeaderSize, cbData).value());
        if (!CanVerifyAuthenticode()) {
            AddRow({"", kNotMapped, "Authenticode", SignatureStateText(SignatureState::NotVerified),
                    "本程序的这个版本不验证签名"});
            ++nRows;
        } else {
            // The data's offset is given relative to the certificate table, like the reader's
            // positions, although the image is passed.
            nRows += AddVerificationRows(
                *this,
                CheckAuthenticode(image, entry.dwOffset + win_certificate::kHeaderSize, cbData));
        }
    }
    return nRows;
}
