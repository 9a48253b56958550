// The bounded text read under every name in the views: where a text ends,
// where its cap cuts it, and when it cannot be read at all.

#include "cmn/ImageReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {
TEST(ImageText, EndsAtItsZeroIsCutAtItsCapAndIsNoneWithoutAZero) {
    // "abcd", a zero, then "efgh" up to the buffer's end.
    const std::string strBuffer("abcd\0efgh", 9);
    const CImageReader reader(reinterpret_cast<const std::uint8_t*>(strBuffer.data()),
                              strBuffer.size());
    const struct {
        const char* pszWhat;
        std::uint64_t qwOffset;
        std::size_t cchMax;
        std::optional<std::string> strText;
        bool bCut;
    } cases[] = {
        {"zero right behind the cap", 0, 4, "abcd", false},
        {"zero well inside the cap", 1, 16, "bcd", false},
        {"empty text", 4, 4, "", false},
        {"cut by the cap", 0, 3, "abc", true},
        {"cut by the cap further in", 1, 1, "b", true},
        {"no zero before the buffer's end", 5, 4, std::nullopt, false},
        {"no zero before the end, longer than the cap", 5, 2, std::nullopt, false},
        {"no zero before the end, cap past it", 5, 100, std::nullopt, false},
        {"at the buffer's end", 9, 4, std::nullopt, false},
        {"far outside", 0xFFFFFFFFFFFFFFF0u, 4, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        const auto text = reader.Text(c.qwOffset, c.cchMax);
        ASSERT_EQ(text.has_value(), c.strText.has_value());
        if (!text)
            continue;
        EXPECT_EQ(text->strText, *c.strText);
        EXPECT_EQ(text->bCut, c.bCut);
    }
}

TEST(ImageText, ABufferWithoutAnyZeroHasNoText) {
    const std::string strBuffer(64, 'x');
    const CImageReader reader(reinterpret_cast<const std::uint8_t*>(strBuffer.data()),
                              strBuffer.size());
    EXPECT_FALSE(reader.Text(0, 8).has_value());
    EXPECT_FALSE(CImageReader().Text(0, 8).has_value());
}
} // namespace
