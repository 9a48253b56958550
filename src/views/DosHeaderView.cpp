#include "views/FieldTable.h"
#include "views/PeListCtrl.h"

#include <array>

namespace {
constexpr std::array<FieldDef, 19> kDosHeaderFields = {{
    {0, FieldValue::Hex, 2, "WORD  e_magic", "魔数 一直都是MZ(0x5A4D)"},
    {2, FieldValue::Hex, 2, "WORD  e_cblp", "文件最后一页的字节数"},
    {4, FieldValue::Hex, 2, "WORD  e_cp", "文件的页数"},
    {6, FieldValue::Hex, 2, "WORD  e_crlc", "重定位"},
    {8, FieldValue::Hex, 2, "WORD  e_cparhdr", "段中头的大小"},
    {10, FieldValue::Hex, 2, "WORD  e_minalloc", "需要的最少额外段"},
    {12, FieldValue::Hex, 2, "WORD  e_maxalloc", "需要的最多额外段"},
    {14, FieldValue::Hex, 2, "WORD  e_ss", "初始的(相对的)SS寄存器值"},
    {16, FieldValue::Hex, 2, "WORD  e_sp", "初始的SP寄存器值"},
    {18, FieldValue::Hex, 2, "WORD  e_csum", "校验和"},
    {20, FieldValue::Hex, 2, "WORD  e_ip", "初始的IP寄存器值"},
    {22, FieldValue::Hex, 2, "WORD  e_cs", "初始的(相对的)CS寄存器值"},
    {24, FieldValue::Hex, 2, "WORD  e_lfarlc", "重定位表在文件中的地址"},
    {26, FieldValue::Hex, 2, "WORD  e_ovno", "交叠数"},
    {28, FieldValue::Bytes, 8, "WORD  e_res[4]", "保留字 占用8个字节"},
    {36, FieldValue::Hex, 2, "WORD  e_oemid", "OEM识别符，用于e_oeminfo成员"},
    {38, FieldValue::Hex, 2, "WORD  e_oeminfo", "OEM信息; e_oemid中指定的"},
    {40, FieldValue::Bytes, 20, "WORD  e_res2[10]", "保留字 占用20个字节"},
    {60, FieldValue::Hex, 4, "LONG  e_lfanew", "新exe头在文件中的地址。 Pe文件头真正开始处"},
}};

constexpr std::array<FieldDef, 3> kNtHeadersFields = {{
    {0, FieldValue::Hex, 4, "DWORD  Signature", "魔数 PE文件开始标志，一直都是0x00004550"},
    {4, FieldValue::Nested, 0, "IMAGE_FILE_HEADER  FileHeader", "文件头结构"},
    {24, FieldValue::Nested, 0, "IMAGE_OPTIONAL_HEADER  OptionalHeader", "可选文件头结构"},
}};
} // namespace

int CPeListCtrl::ShowDosHeader() {
    ImagePos dosHeader = GetImage().GetDosHeader();
    if (!dosHeader)
        return 0;
    auto rows = BuildFieldRows(GetImage().Reader(), *dosHeader, kDosHeaderFields);
    for (const FieldRow& row : rows)
        AddFieldRow(row);
    return static_cast<int>(rows.size());
}

int CPeListCtrl::ShowNtHeaders() {
    ImagePos ntHeaders = GetImage().GetNtHeaders();
    if (!ntHeaders)
        return 0;
    auto rows = BuildFieldRows(GetImage().Reader(), *ntHeaders, kNtHeadersFields);
    for (const FieldRow& row : rows)
        AddFieldRow(row);
    return static_cast<int>(rows.size());
}
