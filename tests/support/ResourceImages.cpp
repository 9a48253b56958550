/*
 * Puts hand-made resources, a .NET header and certificate records into one PE image. The resource
 * items feed the image builder, and the signed variant takes that builder and writes its table
 * behind the end of the file. Calls share no state, so a caller may change the items or the
 * builder it gets.
 */
#include "ResourceImages.h"

#include "ComBuilder.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "VersionInfoBuilder.h"

namespace {
// The height is twice the 4 pixel rows because an icon counts its mask too: 64 bytes of colour,
// then four mask rows of 4 bytes, 120 bytes in all with the header.
ByteVector IconBitmap() {
    ByteVector bitmap(40 + 4 * 4 * 4 + 16);
    PutU32(bitmap, 0, 40);
    PutU32(bitmap, 4, 4);
    PutU32(bitmap, 8, 8);
    PutU16(bitmap, 12, 1);
    PutU16(bitmap, 14, 32);
    return bitmap;
}

ByteVector IconGroup() {
    ByteVector group;
    PutU16(group, 2, 1);
    PutU16(group, 4, 1);
    PutU8(group, 6, 4);
    PutU8(group, 7, 4);
    PutU16(group, 10, 1);
    PutU16(group, 12, 32);
    PutU32(group, 14, static_cast<std::uint32_t>(IconBitmap().size()));
    // This id must equal the name of the type 3 item, or the group would point at no icon.
    PutU16(group, 18, 1);
    return group;
}

ByteVector StringBlock() {
    ByteVector block;
    // A block holds 16 strings, and an empty one still takes its count: 4 bytes for the first
    // string and 2 for each other, 34 in all.
    for (int i = 0; i < 16; ++i) {
        ByteVector one = CountedUtf16(i == 0 ? u"零" : u"");
        block.insert(block.end(), one.begin(), one.end());
    }
    return block;
}

ByteVector Record(std::uint16_t wType, std::size_t cbData) {
    ByteVector bytes(8 + cbData, 0x30);
    // The length is stored before the padding and leaves it out: 5 data bytes give a length of 13
    // in a record of 16 bytes.
    PutU32(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
    PutU16(bytes, 4, 0x0200);
    PutU16(bytes, 6, wType);
    bytes.resize(static_cast<std::size_t>(AlignUp(bytes.size(), 8)));
    return bytes;
}
} // namespace

std::vector<CResourceItem> SampleResourceItems() {
    CVersionSpec version;
    version.strings = {{"CompanyName", u"示例"}, {"FileVersion", u"1.2.3.4"}};
    version.translations = {{0x0804, 1200}};
    const std::string strManifest = "<assembly>\r\n</assembly>\r\n";
    return {{std::uint16_t{2}, std::uint16_t{1}, 0x0409, IconBitmap()},
            {std::uint16_t{3}, std::uint16_t{1}, 0x0409, IconBitmap()},
            {std::uint16_t{6}, std::uint16_t{1}, 0x0804, StringBlock()},
            {std::uint16_t{14}, std::uint16_t{1}, 0x0409, IconGroup()},
            {std::uint16_t{16}, std::uint16_t{1}, 0x0409, BuildVersionInfo(version)},
            {std::uint16_t{24}, std::uint16_t{1}, 0x0409,
             ByteVector(strManifest.begin(), strManifest.end())},
            {Utf16("DATA"), Utf16("BLOB"), 0x0000, ByteVector(40, 0x41)}};
}

CPeBuilder BuildResourceSampleImage() {
    CPeBuilder builder;
    builder.AddSection(
        {.m_strName = ".text", .m_dwVirtualAddress = 0x1000, .m_data = U32Bytes({0x90909090})});
    AddResourceSection(builder, kSampleResourceRva, SampleResourceItems());
    AddComSection(builder, kSampleComRva, CComSpec());
    return builder;
}

ByteVector AppendCertificateTable(const CPeBuilder& builder, const ByteVector& table) {
    CPeBuilder signed_ = builder;
    // Entry 4 holds a file offset, not an RVA. The table starts on a multiple of 8, so a file of
    // 0x604 bytes gets it at 0x608.
    const auto dwOffset = static_cast<std::uint32_t>(AlignUp(signed_.Layout().m_cbFile, 8));
    signed_.SetDataDirectory(4, dwOffset, static_cast<std::uint32_t>(table.size()));
    signed_.PokeBytes(dwOffset, table);
    return signed_.Build();
}

ByteVector BuildSignedResourceSample() {
    // A real signed-data record first, so the signer's decoder is reached too.
    const ByteVector der = ReadFileBytes(FixturePath("signature/signed-data.p7"));
    ByteVector table(8);
    PutU32(table, 0, static_cast<std::uint32_t>(8 + der.size()));
    PutU16(table, 4, 0x0200);
    PutU16(table, 6, 2);
    table.insert(table.end(), der.begin(), der.end());
    // A reader steps to the next multiple of 8 after a record, so the second one must start there.
    table.resize(static_cast<std::size_t>(AlignUp(table.size(), 8)));
    ByteVector second = Record(1, 8);
    table.insert(table.end(), second.begin(), second.end());
    return AppendCertificateTable(BuildResourceSampleImage(), table);
}
