// The image buffer is fenced at its end, so that a read past the image is
// caught where it happens rather than reading whatever memory follows.

#include "PeBuilder.h"

#include "image/PeImage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define LUMVEX_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMVEX_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef LUMVEX_TEST_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {
// An image whose SizeOfImage is no multiple of the page size: the buffer
// still covers whole pages of 4 KiB, and the fence lies behind the last.
class ImageBufferFence : public testing::Test {
protected:
    void SetUp() override {
        m_bytes = CPeBuilder().SetSizeOfImage(0x1234).Build();
        ASSERT_EQ(m_image.LoadFileBytes(m_bytes.data(), m_bytes.size()), 0);
        ASSERT_EQ(m_image.GetSize(), 0x2000u);
    }

    ByteVector m_bytes;
    CPeImage m_image;
};

TEST_F(ImageBufferFence, PageBehindTheImageCannotBeRead) {
    const std::size_t cbPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t cbPages = (m_image.GetSize() + cbPage - 1) / cbPage * cbPage;
    const volatile std::uint8_t* pGuard = m_image.GetBase() + cbPages;
    EXPECT_DEATH({ [[maybe_unused]] std::uint8_t by = *pGuard; }, "");
}

#ifdef LUMVEX_TEST_ADDRESS_SANITIZER
TEST_F(ImageBufferFence, BytesBehindTheImageAreMarkedForTheSanitizer) {
    const std::uint8_t* pBase = m_image.GetBase();
    EXPECT_FALSE(__asan_address_is_poisoned(pBase + m_image.GetSize() - 1));
    EXPECT_TRUE(__asan_address_is_poisoned(pBase + m_image.GetSize()));
}

TEST_F(ImageBufferFence, MarksGoWithTheImage) {
    // A later mapping at the same place must be usable as a whole.
    const std::uint8_t* pOldEnd = m_image.GetBase() + m_image.GetSize();
    m_image.Release();
    const ByteVector bigger = CPeBuilder().SetSizeOfImage(0x2000).Build();
    ASSERT_EQ(m_image.LoadFileBytes(bigger.data(), bigger.size()), 0);
    const std::uint8_t* pBase = m_image.GetBase();
    if (pBase + m_image.GetSize() > pOldEnd && pBase <= pOldEnd)
        EXPECT_FALSE(__asan_address_is_poisoned(pOldEnd));
    EXPECT_FALSE(__asan_region_is_poisoned(const_cast<std::uint8_t*>(pBase), m_image.GetSize()));
}
#endif
} // namespace
