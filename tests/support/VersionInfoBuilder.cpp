/*
 * Builds a version resource from the inside out: strings and translations become leaf blocks, and
 * each parent wraps its finished children up to the VS_VERSION_INFO root. A child must be complete
 * before its parent is built, because the parent copies it and counts it in its own length.
 */
#include "VersionInfoBuilder.h"

namespace {
constexpr std::uint32_t kFixedSignature = 0xFEEF04BDu;

void AppendAligned(ByteVector& bytes, const ByteVector& data) {
    // Padding goes before the data, not after it, so a block's length counts no trailing padding.
    bytes.resize(static_cast<std::size_t>(AlignUp(bytes.size(), 4)));
    bytes.insert(bytes.end(), data.begin(), data.end());
}

ByteVector FixedFileInfo(const CVersionSpec& spec) {
    // Starts zeroed, so the bytes from offset 40 on, which nothing below writes, stay 0.
    ByteVector bytes(52);
    PutU32(bytes, 0, kFixedSignature);
    PutU32(bytes, 4, 0x00010000);
    PutU32(bytes, 8, spec.dwFileVersionMS);
    PutU32(bytes, 12, spec.dwFileVersionLS);
    PutU32(bytes, 16, spec.dwProductVersionMS);
    PutU32(bytes, 20, spec.dwProductVersionLS);
    PutU32(bytes, 24, 0x3F);
    PutU32(bytes, 28, spec.dwFileFlags);
    PutU32(bytes, 32, spec.dwFileOS);
    PutU32(bytes, 36, spec.dwFileType);
    return bytes;
}
} // namespace

ByteVector Utf16Z(const std::u16string& text) {
    ByteVector bytes;
    for (std::size_t i = 0; i < text.size(); ++i)
        PutU16(bytes, 2 * i, static_cast<std::uint16_t>(text[i]));
    PutU16(bytes, 2 * text.size(), 0);
    return bytes;
}

ByteVector VersionBlock(const std::string& strKey, const ByteVector& value, bool bText,
                        const std::vector<ByteVector>& children) {
    // Room for length, value length and type, filled in last when the size is known.
    ByteVector bytes(6);
    ByteVector key = Utf16Z(std::u16string(strKey.begin(), strKey.end()));
    bytes.insert(bytes.end(), key.begin(), key.end());
    // The key "Translation" ends at 6 + 24 = 30, so its value starts at 32. Offsets count from the
    // block's start and stay aligned in the parent, since AppendAligned puts children on multiples
    // of 4.
    bytes.resize(static_cast<std::size_t>(AlignUp(bytes.size(), 4)));
    bytes.insert(bytes.end(), value.begin(), value.end());
    for (const ByteVector& child : children)
        AppendAligned(bytes, child);
    PutU16(bytes, 0, static_cast<std::uint16_t>(bytes.size()));
    // The text "1.0" takes 8 bytes with its zero and is counted as 4.
    PutU16(bytes, 2, static_cast<std::uint16_t>(bText ? value.size() / 2 : value.size()));
    PutU16(bytes, 4, bText ? 1 : 0);
    return bytes;
}

ByteVector BuildVersionInfo(const CVersionSpec& spec) {
    std::vector<ByteVector> strings;
    for (const auto& [strKey, strValue] : spec.strings)
        strings.push_back(VersionBlock(strKey, Utf16Z(strValue), true, {}));
    ByteVector translations;
    for (std::size_t i = 0; i < spec.translations.size(); ++i) {
        PutU16(translations, 4 * i, spec.translations[i].first);
        PutU16(translations, 4 * i + 2, spec.translations[i].second);
    }
    ByteVector stringInfo =
        VersionBlock("StringFileInfo", {}, true, {VersionBlock(spec.strTable, {}, true, strings)});
    ByteVector varInfo = VersionBlock("VarFileInfo", {}, true,
                                      {VersionBlock("Translation", translations, false, {})});
    return VersionBlock("VS_VERSION_INFO", FixedFileInfo(spec), false, {stringInfo, varInfo});
}
