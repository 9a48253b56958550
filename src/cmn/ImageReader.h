#pragma once
// The one gate for every byte of an image: all reads of the buffer go through
// here, and each one is checked against the buffer's size before it touches it.

#include "cmn/PeFormat.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// A zero-terminated text read out of the buffer.
struct CImageText {
    std::string_view strText; // without its zero
    bool bCut = false;        // longer than asked for: only its first bytes are here
};

class CImageReader {
public:
    CImageReader() = default;
    CImageReader(const std::uint8_t* pData, std::size_t cbSize)
        : m_pData(pData), m_cbSize(cbSize), m_cbZeroEnd(ZeroEnd(pData, cbSize)) {}

    bool IsEmpty() const { return m_pData == nullptr || m_cbSize == 0; }
    std::size_t Size() const { return m_cbSize; }

    // True when count items of width bytes starting at offset lie inside the buffer.
    // Overflow-safe for any 64-bit inputs.
    bool Fits(std::uint64_t offset, std::uint64_t count, std::uint64_t width) const {
        if (m_pData == nullptr || offset > m_cbSize)
            return false;
        if (width == 0 || count == 0)
            return true;
        return count <= (m_cbSize - offset) / width;
    }

    // How many whole items of width bytes fit between offset and the buffer's end.
    std::uint64_t ItemsThatFit(std::uint64_t offset, std::uint64_t width) const {
        if (m_pData == nullptr || offset >= m_cbSize || width == 0)
            return 0;
        return (m_cbSize - offset) / width;
    }

    std::optional<std::uint8_t> U8(std::uint64_t offset) const {
        if (!Fits(offset, 1, 1))
            return std::nullopt;
        return m_pData[offset];
    }
    std::optional<std::uint16_t> U16(std::uint64_t offset) const {
        if (!Fits(offset, 1, 2))
            return std::nullopt;
        if constexpr (std::endian::native == std::endian::little) {
            std::uint16_t wValue;
            std::memcpy(&wValue, m_pData + offset, sizeof wValue);
            return wValue;
        }
        return static_cast<std::uint16_t>(m_pData[offset] | (m_pData[offset + 1] << 8));
    }
    std::optional<std::uint32_t> U32(std::uint64_t offset) const {
        if (!Fits(offset, 1, 4))
            return std::nullopt;
        // One load where the machine's order is the file's.
        if constexpr (std::endian::native == std::endian::little) {
            std::uint32_t dwValue;
            std::memcpy(&dwValue, m_pData + offset, sizeof dwValue);
            return dwValue;
        }
        return static_cast<std::uint32_t>(m_pData[offset]) |
               (static_cast<std::uint32_t>(m_pData[offset + 1]) << 8) |
               (static_cast<std::uint32_t>(m_pData[offset + 2]) << 16) |
               (static_cast<std::uint32_t>(m_pData[offset + 3]) << 24);
    }

    std::optional<std::uint64_t> U64(std::uint64_t offset) const {
        auto low = U32(offset);
        auto high = offset <= UINT64_MAX - 4 ? U32(offset + 4) : std::nullopt;
        if (!low || !high)
            return std::nullopt;
        return (std::uint64_t{*high} << 32) | *low;
    }

    // Asks the processor to fetch [offset, offset + count) into the cache
    // ahead of reads spread over it; nothing outside the buffer.
    void Prefetch(std::uint64_t offset, std::uint64_t count) const {
        if (m_pData == nullptr || offset >= m_cbSize)
            return;
        const std::uint64_t qwEnd = offset + std::min(count, m_cbSize - offset);
        for (std::uint64_t qw = offset; qw < qwEnd; qw += kCacheLineBytes)
            __builtin_prefetch(m_pData + qw);
    }

    // A 1-, 2- or 4-byte little-endian number; none for any other width.
    std::optional<std::uint32_t> Number(std::uint64_t offset, std::uint64_t width) const {
        switch (width) {
        case 1:
            return U8(offset);
        case 2:
            return U16(offset);
        case 4:
            return U32(offset);
        default:
            return std::nullopt;
        }
    }
    // The field of the structure at qwBase, at the field's width.
    std::optional<std::uint32_t> Field(std::uint64_t qwBase, pe::CField field) const {
        return Number(qwBase + field.dwOffset, field.cbWidth);
    }
    // As Number and Field, for the 8-byte fields of PE32+ too.
    std::optional<std::uint64_t> Number64(std::uint64_t offset, std::uint64_t width) const {
        if (width == 8)
            return U64(offset);
        return Number(offset, width);
    }
    std::optional<std::uint64_t> Field64(std::uint64_t qwBase, pe::CField field) const {
        return Number64(qwBase + field.dwOffset, field.cbWidth);
    }

    // The bytes [offset, offset + count), or none when they do not all lie inside.
    std::optional<std::basic_string_view<std::uint8_t>> Bytes(std::uint64_t offset,
                                                              std::uint64_t count) const {
        if (!Fits(offset, count, 1))
            return std::nullopt;
        // Fits: both lie inside the buffer, so they fit a size_t.
        return std::basic_string_view<std::uint8_t>(m_pData + offset,
                                                    static_cast<std::size_t>(count));
    }

    // The zero-terminated text at offset, whose zero must lie inside the buffer;
    // none when it starts outside or runs into the buffer's end. A longer text
    // than cchMax bytes gives its first cchMax, marked cut. At most cchMax + 1
    // bytes are scanned: the buffer's last zero tells whether one lies further.
    std::optional<CImageText> Text(std::uint64_t offset, std::size_t cchMax) const {
        if (m_pData == nullptr || offset >= m_cbSize)
            return std::nullopt;
        const std::uint64_t cchAvail = m_cbSize - offset;
        const std::uint64_t cchScan = cchAvail <= cchMax ? cchAvail : std::uint64_t{cchMax} + 1;
        const char* pBegin = reinterpret_cast<const char*>(m_pData + offset);
        for (std::uint64_t i = 0; i < cchScan; ++i)
            if (pBegin[i] == '\0')
                return CImageText{std::string_view(pBegin, static_cast<std::size_t>(i)), false};
        if (cchScan <= cchMax || m_cbZeroEnd <= offset + cchScan)
            return std::nullopt;
        return CImageText{std::string_view(pBegin, cchMax), true};
    }

private:
    static constexpr std::uint64_t kCacheLineBytes = 64;
    static std::size_t ZeroEnd(const std::uint8_t* pData, std::size_t cbSize) {
        std::size_t cb = pData == nullptr ? 0 : cbSize;
        while (cb > 0 && pData[cb - 1] != 0)
            --cb;
        return cb;
    }

    const std::uint8_t* m_pData = nullptr;
    std::size_t m_cbSize = 0;
    // One past the buffer's last zero byte, 0 without any: whether a text goes on
    // to a zero in constant time. Found from the end, where images keep zeros.
    std::size_t m_cbZeroEnd = 0;
};

// A structure that lies whole in the buffer, checked once: its fields read
// without a check of their own. A field beyond the record reads as 0, so a
// record too short for a field cannot reach past it.
class CImageRecord {
public:
    // The cbSize bytes at offset, or none when they do not all lie in the buffer.
    static std::optional<CImageRecord> At(const CImageReader& image, std::uint64_t offset,
                                          std::uint32_t cbSize) {
        auto bytes = image.Bytes(offset, cbSize);
        if (!bytes)
            return std::nullopt;
        return CImageRecord(CImageReader(bytes->data(), bytes->size()));
    }

    std::uint32_t operator[](pe::CField field) const {
        return m_reader.Field(0, field).value_or(0);
    }

private:
    explicit CImageRecord(CImageReader reader) : m_reader(reader) {}
    CImageReader m_reader;
};
