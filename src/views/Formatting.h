#pragma once
// The texts every view writes into its cells: hex values by field width, byte
// arrays, flag lists, notes with a decoded detail, and timestamps.

#include "views/ShortText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The time value FormatTime replaces by the current time.
inline constexpr std::uint32_t TIME_NOW = 0x7FFFFFFF;

// The template of every timestamp the views show, and the text of one they
// cannot show.
inline constexpr const char* kTimeStampTemplate = "YYYY/MM/DD [hh:mm:ss]";
inline constexpr const char* kNoTimeStamp = "-1";
// FormatTime's template when none is given.
inline constexpr const char* kDefaultTimeTemplate = "YYYY-MM-DD hh:mm:ss";
// FormatTimeStamp's output buffer.
inline constexpr std::size_t kTimeBufferSize = 260;

// The value of a member that is itself a structure.
inline constexpr const char* kNestedValue = "-";
// A cell whose bytes lie outside the image buffer: a hostile image can place
// its headers so that some fields would be read past the end.
inline constexpr const char* kUnreadableCell = "-";

// 0x%02X for width 1, 0x%04X for 2, 0x%08X for 4, 0x%016llX for 8 (the
// 64-bit fields of PE32+), 0x%X for any other width. Width 4 takes the low 32 bits.
std::string FormatHex(std::uint64_t qwValue, int nWidth);
// FormatHex of the value, or kUnreadableCell when there is none.
std::string FormatHexOrUnreadable(std::optional<std::uint64_t> value, int nWidth);
// An address column: 0x%08X.
std::string FormatAddress(std::uint64_t qwAddress);
// FormatHexOrUnreadable on the stack, for the detail lists.
CShortText HexTextOrUnreadable(std::optional<std::uint64_t> value, int nWidth);

// "%02X " per byte, in memory order; empty for no bytes.
std::string FormatBytes(const std::uint8_t* pBytes, std::size_t nCount);
std::string FormatBytes(std::basic_string_view<std::uint8_t> bytes);
// FormatBytes of the bytes, or kUnreadableCell when there are none to read.
std::string FormatBytesOrUnreadable(std::optional<std::basic_string_view<std::uint8_t>> bytes);

// When dwValue and dwMask share a bit, appends ", " (unless the list is empty)
// and strFlag to strList. Returns a copy of the list.
std::string AppendFlag(std::string& strList, std::uint32_t dwValue, std::uint32_t dwMask,
                       std::string_view strFlag);

// A flag and its text, and a value and its name, as the decoder tables hold them.
struct FlagText {
    std::uint32_t dwMask;
    const char* pszText;
};
struct ValueName {
    std::uint32_t dwValue;
    const char* pszName;
};
// AppendFlag of every entry, in table order, on a list that starts empty.
std::string FormatFlagList(std::uint32_t dwValue, std::span<const FlagText> flags);
// The name of the first entry that has the value, or pszUnknown.
std::string NameOfValue(std::uint32_t dwValue, std::span<const ValueName> names,
                        const char* pszUnknown);

// "label  (detail)".
std::string FormatNote(std::string_view strLabel, std::string_view strDetail);

// Writes dwTime, seconds since 1970 UTC taken as a signed 32-bit count, as local
// time by the template (runs of Y, M, D, h, m, s) into pszBuffer, cut to
// cchBuffer - 1 characters. Empty for 0 and for times that cannot be converted.
// A null template means kDefaultTimeTemplate. Returns pszBuffer.
char* FormatTime(std::uint32_t dwTime, const char* pszTemplate, char* pszBuffer,
                 std::size_t cchBuffer);
// FormatTime with kTimeStampTemplate, or kNoTimeStamp when that is empty.
std::string FormatTimeStamp(std::uint32_t dwTime);
