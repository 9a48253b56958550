// A signed image copied out of a running process: the certificate table
// lies only in the file, so the copy has none and its view says so.

#include "FakeWineProcess.h"
#include "ResourceImages.h"
#include "TempFile.h"
#include "views/PeListCtrl.h"

#include <gtest/gtest.h>

TEST(CertificateProcessCopy, TheTableIsNotInMemory) {
    // One section: the helper reserves the gaps between sections unreadable.
    CPeBuilder builder;
    builder.AddSection(
        {.m_strName = ".text", .m_dwVirtualAddress = 0x1000, .m_data = ByteVector(16)});
    CTempFile file(AppendCertificateTable(
                       builder, ByteVector{16, 0, 0, 0, 0, 2, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8}),
                   ".dll");
    CPeDocument fromFileDocument;
    CPeListCtrl fromFile{fromFileDocument};
    ASSERT_EQ(fromFileDocument.Image().LoadFile(file.Path().c_str()), 0);
    ASSERT_FALSE(fromFileDocument.Image().GetCertificateTable().empty());

    const CPeImage& image = fromFileDocument.Image();
    const std::uint32_t dwSizeOfImage =
        image.Reader().Field(*image.GetOptionalHeader(), pe::optional_header::kSizeOfImage).value();
    CFakeWineProcess helper(file.Path());
    ASSERT_TRUE(helper.IsReady());
    CPeDocument copyDocument;
    CPeListCtrl copy{copyDocument};
    ASSERT_EQ(copyDocument.Image().LoadProcessMemory(helper.Pid(), helper.Base(), dwSizeOfImage),
              0);
    EXPECT_TRUE(copyDocument.Image().GetCertificateTable().empty());
    ASSERT_EQ(copy.ShowView(NodeKind::Certificate, 0), 1);
    EXPECT_EQ(copy.CellText(0, 4),
              "证书表不在内存中：它只在文件里，不会被装入，从进程复制的模块没有它");
    ASSERT_EQ(fromFile.ShowView(NodeKind::Certificate, 0), 4);
}
