// The About box's texts and the addresses its buttons open.

#include "qt/main/AboutDlg.h"
#include "LumvexVersion.h"
#include "app/ProductInfo.h"
#include "app/ShellAddress.h"

#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {
// Overriding the virtual OpenAddress keeps each requested URL in the test, which can then check
// what a click asked for.
class CTestAboutDlg : public CAboutDlg {
public:
    std::vector<QUrl> m_vecOpened;

protected:
    void OpenAddress(const QUrl& url) override { m_vecOpened.push_back(url); }
};

TEST(AboutDlgTest, ShowsProductVersionAndTheMakersDetails) {
    CTestAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("关于 Lumvex"));
    EXPECT_EQ(dlg.ProductEdit().text(), QStringLiteral("Lumvex"));
    // QStringLiteral accepts only a string literal, so LUMVEX_VERSION must expand to a quoted
    // string.
    EXPECT_EQ(dlg.VersionEdit().text(), QStringLiteral(LUMVEX_VERSION));
    EXPECT_TRUE(dlg.ProductEdit().isReadOnly());
    EXPECT_TRUE(dlg.VersionEdit().isReadOnly());
    EXPECT_EQ(dlg.WebPageButton().text(), QString::fromUtf8(product::kWebPage));
    EXPECT_EQ(dlg.MailButton().text(), QString::fromUtf8(product::kMailAddress));
    EXPECT_EQ(dlg.OkButton().text(), QStringLiteral("确定"));
}

TEST(AboutDlgTest, ButtonsOpenTheWebPageAndANewMail) {
    CTestAboutDlg dlg;
    dlg.show();
    QTest::mouseClick(&dlg.WebPageButton(), Qt::LeftButton);
    QTest::mouseClick(&dlg.MailButton(), Qt::LeftButton);
    // ASSERT ends the test here on a wrong count, so the indexing below can't run past the end of
    // the vector.
    ASSERT_EQ(dlg.m_vecOpened.size(), 2u);
    EXPECT_EQ(dlg.m_vecOpened[0], QUrl(QString::fromUtf8(product::kWebPage)));
    // A mailto URL has no "//" and so no host part: QUrl holds the whole address, with its "@", in
    // path().
    EXPECT_EQ(dlg.m_vecOpened[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(dlg.m_vecOpened[1].path(), QString::fromUtf8(product::kMailAddress));
}

TEST(AboutDlgTest, OkEndsTheBox) {
    CTestAboutDlg dlg;
    // Without show() the isVisible check below would pass even if the click did nothing.
    dlg.show();
    QTest::mouseClick(&dlg.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    // result() starts as Rejected, so Accepted shows that the click accepted the dialog and did
    // not merely hide it.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(ShellAddressTest, OnlyWebPagesOverHttpAreOpened) {
    const struct {
        const char* m_pszAddress;
        bool m_bOpened;
    } cases[] = {
        {"https://lumvex.example.org/", true},
        {"http://example.org", true},
        {"HTTPS://example.org/a/b?c=d", true},
        {"http://example.org:8080/x", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org/", false},
        {"https://example.org/\n", false},
        {"https://user@example.org/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const std::string strUrl = MakeWebPageUrl(c.m_pszAddress);
        // An empty result means the address was refused. EXPECT lets the remaining rows run, and
        // the streamed address tells which one failed.
        EXPECT_EQ(!strUrl.empty(), c.m_bOpened) << c.m_pszAddress;
        if (c.m_bOpened) {
            EXPECT_EQ(strUrl, c.m_pszAddress);
        }
    }
}

TEST(ShellAddressTest, OnlyPlainMailAddressesBecomeMailtoLinks) {
    // An empty m_pszUrl marks a refusal. In a mailto link "?" starts header fields and "&"
    // separates them, so "a@b?attach=/etc/passwd" would carry more than an address.
    const struct {
        const char* m_pszAddress;
        const char* m_pszUrl;
    } cases[] = {
        {"lumvex@example.org", "mailto:lumvex@example.org"},
        {"first.last+tag@mail.example.org", "mailto:first.last+tag@mail.example.org"},
        {"a@b?attach=/etc/passwd", ""},
        {"a@b&body=x", ""},
        {"a b@example.org", ""},
        {"@example.org", ""},
        {"user@", ""},
        {"user@.example.org", ""},
        {"no-at-sign", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeMailUrl(c.m_pszAddress), c.m_pszUrl) << c.m_pszAddress;
}
} // namespace
