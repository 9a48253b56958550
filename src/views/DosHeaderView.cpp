/*
 * Describes the DOS header and the NT headers as two constant field tables and shows each through
 * ShowFieldTable. The image supplies the position of the structure, and the table supplies the
 * place, value format, definition and note of each row.
 */
#include "views/FieldTable.h"
#include "views/Views.h"

#include <array>

using namespace pe;

namespace {
// Rows appear in this order. The array size must match the number of entries: one too many does
// not compile, while one too few leaves an entry with null texts. The two reserved arrays use
// Bytes because they are not single numbers; e_res2 alone is 10 words, or 20 bytes.
constexpr std::array<FieldDef, 19> kDosHeaderFields = {{
    {dos_header::kMagic, FieldValue::Hex, "WORD  e_magic", "魔数 一直都是MZ(0x5A4D)"},
    {dos_header::kCblp, FieldValue::Hex, "WORD  e_cblp", "文件最后一页的字节数"},
    {dos_header::kCp, FieldValue::Hex, "WORD  e_cp", "文件的页数"},
    {dos_header::kCrlc, FieldValue::Hex, "WORD  e_crlc", "重定位"},
    {dos_header::kCparhdr, FieldValue::Hex, "WORD  e_cparhdr", "段中头的大小"},
    {dos_header::kMinalloc, FieldValue::Hex, "WORD  e_minalloc", "需要的最少额外段"},
    {dos_header::kMaxalloc, FieldValue::Hex, "WORD  e_maxalloc", "需要的最多额外段"},
    {dos_header::kSs, FieldValue::Hex, "WORD  e_ss", "初始的(相对的)SS寄存器值"},
    {dos_header::kSp, FieldValue::Hex, "WORD  e_sp", "初始的SP寄存器值"},
    {dos_header::kCsum, FieldValue::Hex, "WORD  e_csum", "校验和"},
    {dos_header::kIp, FieldValue::Hex, "WORD  e_ip", "初始的IP寄存器值"},
    {dos_header::kCs, FieldValue::Hex, "WORD  e_cs", "初始的(相对的)CS寄存器值"},
    {dos_header::kLfarlc, FieldValue::Hex, "WORD  e_lfarlc", "重定位表在文件中的地址"},
    {dos_header::kOvno, FieldValue::Hex, "WORD  e_ovno", "交叠数"},
    {dos_header::kRes, FieldValue::Bytes, "WORD  e_res[4]", "保留字 占用8个字节"},
    {dos_header::kOemid, FieldValue::Hex, "WORD  e_oemid", "OEM识别符，用于e_oeminfo成员"},
    {dos_header::kOeminfo, FieldValue::Hex, "WORD  e_oeminfo", "OEM信息; e_oemid中指定的"},
    {dos_header::kRes2, FieldValue::Bytes, "WORD  e_res2[10]", "保留字 占用20个字节"},
    {dos_header::kLfanew, FieldValue::Hex, "LONG  e_lfanew",
     "新exe头在文件中的地址。 Pe文件头真正开始处"},
}};

// Only the signature is read as a number: the bytes 50 45 00 00 are little-endian and show as
// 0x00004550. The two Nested members show "-".
constexpr std::array<FieldDef, 3> kNtHeadersFields = {{
    {nt_headers::kSignature, FieldValue::Hex, "DWORD  Signature",
     "魔数 PE文件开始标志，一直都是0x00004550"},
    {nt_headers::kFileHeader, FieldValue::Nested, "IMAGE_FILE_HEADER  FileHeader", "文件头结构"},
    {nt_headers::kOptionalHeader, FieldValue::Nested, "IMAGE_OPTIONAL_HEADER  OptionalHeader",
     "可选文件头结构"},
}};
} // namespace

int ShowDosHeader(const CPeDocument& document, CViewRows& out) {
    // With FieldPlace::Header a field's position fills both address columns without a section
    // lookup, so e_lfanew at 0x3C shows 0x0000003C twice.
    return ShowFieldTable(document, out, document.Image().GetDosHeader(), FieldPlace::Header,
                          kDosHeaderFields);
}

int ShowNtHeaders(const CPeDocument& document, CViewRows& out) {
    return ShowFieldTable(document, out, document.Image().GetNtHeaders(), FieldPlace::Header,
                          kNtHeadersFields);
}
