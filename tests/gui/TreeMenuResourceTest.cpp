// The resource nodes' menu on the real fixture: the decoded content, and the
// picture command, which shows icons and bitmaps at their real size.

#include "GuiTesting.h"

#include "Fixtures.h"
#include "LittleEndian.h"
#include "ResourceBuilder.h"
#include "TempFile.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {
class TreeMenuResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
        m_dlg.LoadPeFile(QString::fromStdString(FixturePath("resources.exe")));
    }
    // The language node of a resource of the fixture.
    QModelIndex Language(const char* pszType, const char* pszName,
                         const char* pszLanguage = "英语（美国） 0x0409") {
        return FindTreeNode(m_dlg.Tree(), {"数据目录详细信息", "资源表", "IMAGE_RESOURCE_DIRECTORY",
                                           pszType, pszName, pszLanguage});
    }
    void RightClick(const QModelIndex& index, const char* pszChoice) {
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            m_dlg.Tree().expand(parent);
        m_dlg.Tree().scrollTo(index);
        m_dlg.m_strMenuChoice = QString::fromUtf8(pszChoice);
        ClickTree(m_dlg.Tree(), PointOnRow(m_dlg.Tree(), index), Qt::RightButton);
    }

    CTestLumvexDlg m_dlg;
};
} // namespace

TEST_F(TreeMenuResourceTest, PicturesAreShownAtTheirRealSize) {
    const struct {
        const char* pszType;
        const char* pszName;
        QSize size;
    } cases[] = {
        {"图标", "1", QSize(16, 16)}, {"图标组", "1", QSize(16, 16)}, {"位图", "2", QSize(8, 4)}};
    for (const auto& c : cases) {
        const QModelIndex node = Language(c.pszType, c.pszName);
        ASSERT_TRUE(node.isValid()) << c.pszType;
        m_dlg.m_vecPictures.clear();
        RightClick(node, "显示图片");
        EXPECT_EQ(m_dlg.m_listMenuTexts, (QStringList{"查看资源内容", "显示图片"}));
        EXPECT_TRUE(m_dlg.m_listDisabledMenuTexts.isEmpty());
        ASSERT_EQ(m_dlg.m_vecPictures.size(), 1u) << c.pszType;
        // The title names the resource: type, name and language.
        EXPECT_EQ(m_dlg.m_listPictureTitles.back(),
                  QString::fromUtf8(c.pszType) + "\\" + c.pszName + "\\英语（美国） 0x0409");
        EXPECT_EQ(m_dlg.m_vecPictures[0].size(), c.size);
        EXPECT_EQ(m_dlg.StatusText(),
                  QString("图片 : %1 x %2").arg(c.size.width()).arg(c.size.height()));
    }
    // The bitmap is stored bottom-up: its first row, pure red at the left, is the last.
    const QImage& bitmap = m_dlg.m_vecPictures.back();
    EXPECT_EQ(bitmap.pixelColor(0, 3), QColor(0xFF, 0x00, 0x00));
}

// The picture command is greyed out for a resource that is no picture, so
// it cannot be chosen there.
TEST_F(TreeMenuResourceTest, ResourcesThatAreNoPictureHaveThePictureCommandGreyedOut) {
    for (const char* pszType : {"清单", "版本信息", "字符串表"}) {
        SCOPED_TRACE(pszType);
        const QModelIndex node = Language(pszType, pszType == std::string("字符串表") ? "7" : "1");
        ASSERT_TRUE(node.isValid());
        const QString strStatus = m_dlg.StatusText();
        RightClick(node, "显示图片");
        EXPECT_EQ(m_dlg.m_listMenuTexts, (QStringList{"查看资源内容", "显示图片"}));
        EXPECT_EQ(m_dlg.m_listDisabledMenuTexts, QStringList{"显示图片"});
        EXPECT_TRUE(m_dlg.m_vecPictures.empty());
        EXPECT_EQ(m_dlg.StatusText(), strStatus);
    }
    // Asked for anyway (no menu greys it then), the window says why nothing opens.
    m_dlg.OnShowResourcePicture();
    EXPECT_TRUE(m_dlg.m_vecPictures.empty());
    EXPECT_EQ(m_dlg.StatusText(), QString::fromUtf8("这个资源不是可以显示的图片"));
}

TEST_F(TreeMenuResourceTest, ContentCommandShowsTheVersionInformation) {
    const QModelIndex node = Language("版本信息", "1");
    ASSERT_TRUE(node.isValid());
    RightClick(node, "查看资源内容");
    // 13 fixed fields, four strings and one translation.
    EXPECT_EQ(m_dlg.StatusText(), QString::fromUtf8("列表个数 : 18"));
}

TEST_F(TreeMenuResourceTest, BitmapWhosePixelsAreMissingShowsNoPicture) {
    // It claims 4096 x 4096 x 32 and holds 16 pixel bytes.
    ByteVector bitmap(40 + 16);
    PutU32(bitmap, 0, 40);
    PutU32(bitmap, 4, 4096);
    PutU32(bitmap, 8, 4096);
    PutU16(bitmap, 12, 1);
    PutU16(bitmap, 14, 32);
    CPeBuilder builder;
    AddResourceSection(builder, 0x3000, {{std::uint16_t{2}, std::uint16_t{1}, 0x0409, bitmap}});
    const CTempFile image(builder.Build(), ".exe");
    m_dlg.LoadPeFile(QString::fromStdString(image.Path()));
    const QModelIndex node = Language("位图", "1");
    ASSERT_TRUE(node.isValid());
    // The menu greys the picture item out; the command itself says why.
    RightClick(node, "显示图片");
    EXPECT_EQ(m_dlg.m_listDisabledMenuTexts, QStringList{"显示图片"});
    EXPECT_TRUE(m_dlg.m_vecPictures.empty());
    m_dlg.OnShowResourcePicture();
    EXPECT_TRUE(m_dlg.m_vecPictures.empty());
    EXPECT_EQ(m_dlg.StatusText(), QString::fromUtf8("这个资源不是可以显示的图片"));
}
