#include "qt/main/AboutDlg.h"

#include "app/ProductInfo.h"
#include "app/ShellAddress.h"
#include "qt/listctrl/DialogUnits.h"

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QLabel>
#include <QUrl>

namespace {
constexpr int kDialogWidthUnits = 235;
constexpr int kDialogHeightUnits = 70;
constexpr int kDialogFontPoints = 9;

const DialogRect kIconRect{11, 7, 20, 20};
const DialogRect kProductRect{34, 7, 127, 12};
const DialogRect kVersionLabelRect{34, 19, 17, 8};
const DialogRect kVersionRect{54, 19, 98, 12};
const DialogRect kLegalNoticeRect{34, 30, 136, 8};
const DialogRect kBlogLabelRect{34, 44, 17, 8};
const DialogRect kWebPageRect{54, 42, 108, 10};
const DialogRect kMailLabelRect{34, 55, 17, 8};
const DialogRect kMailRect{54, 55, 108, 10};
const DialogRect kMottoRect{164, 55, 64, 8};
const DialogRect kOkRect{178, 7, 50, 14};

void MakeReadOnlyField(QLineEdit& edit, const QString& strText) {
    edit.setText(strText);
    edit.setReadOnly(true);
    edit.setFrame(false);
    // Without a border the field reads as a label: it takes the dialog's background.
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit.setPalette(palette);
    edit.setCursorPosition(0);
}
} // namespace

CAboutDlg::CAboutDlg(QWidget* pParent)
    : QDialog(pParent), m_strProduct(QString::fromUtf8(product::kName)),
      m_strVersion(QString::fromUtf8(product::kVersion)) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("关于 %1").arg(m_strProduct));
    QFont font = QApplication::font();
    font.setPointSize(kDialogFontPoints);
    setFont(font);
    CreateControls();
}

void CAboutDlg::CreateControls() {
    const DialogBaseUnits base = MeasureDialogBaseUnits(font());
    setFixedSize(DialogUnitsToPixelsX(kDialogWidthUnits, base),
                 DialogUnitsToPixelsY(kDialogHeightUnits, base));

    auto* pIcon = new QLabel(this);
    const QRect rcIcon = DialogRectToPixels(kIconRect, base);
    pIcon->setGeometry(rcIcon);
    pIcon->setPixmap(QIcon(QStringLiteral(":/lumvex/lumvex.png")).pixmap(rcIcon.size()));

    m_editProduct.setParent(this);
    MakeReadOnlyField(m_editProduct, m_strProduct);
    m_editProduct.setGeometry(DialogRectToPixels(kProductRect, base));

    const struct {
        const char* m_pszText;
        const DialogRect* m_pRect;
    } labels[] = {{"版本:", &kVersionLabelRect},
                  {product::kLegalNotice, &kLegalNoticeRect},
                  {"博客:", &kBlogLabelRect},
                  {"邮箱:", &kMailLabelRect},
                  {product::kMotto, &kMottoRect}};
    for (const auto& label : labels) {
        auto* pLabel = new QLabel(QString::fromUtf8(label.m_pszText), this);
        pLabel->setGeometry(DialogRectToPixels(*label.m_pRect, base));
        // Labels never swallow a '&' as a mnemonic.
        pLabel->setTextFormat(Qt::PlainText);
    }

    m_editVersion.setParent(this);
    MakeReadOnlyField(m_editVersion, m_strVersion);
    m_editVersion.setGeometry(DialogRectToPixels(kVersionRect, base));

    const struct {
        QPushButton* m_pButton;
        QString m_strText;
        const DialogRect* m_pRect;
    } buttons[] = {{&m_btnWebPage, QString::fromUtf8(product::kWebPage), &kWebPageRect},
                   {&m_btnMail, QString::fromUtf8(product::kMailAddress), &kMailRect},
                   {&m_btnOk, QStringLiteral("确定"), &kOkRect}};
    for (const auto& button : buttons) {
        button.m_pButton->setParent(this);
        // An address may hold '&'; it is text, not a mnemonic.
        QString strText = button.m_strText;
        button.m_pButton->setText(strText.replace(QLatin1Char('&'), QStringLiteral("&&")));
        button.m_pButton->setGeometry(DialogRectToPixels(*button.m_pRect, base));
        button.m_pButton->setAutoDefault(false);
    }
    m_btnOk.setDefault(true);

    connect(&m_btnWebPage, &QPushButton::clicked, this, &CAboutDlg::OnWebPage);
    connect(&m_btnMail, &QPushButton::clicked, this, &CAboutDlg::OnMail);
    connect(&m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

void CAboutDlg::OnWebPage() {
    const std::string strUrl = MakeWebPageUrl(product::kWebPage);
    if (!strUrl.empty())
        OpenAddress(QUrl(QString::fromStdString(strUrl), QUrl::StrictMode));
}

void CAboutDlg::OnMail() {
    const std::string strUrl = MakeMailUrl(product::kMailAddress);
    if (!strUrl.empty())
        OpenAddress(QUrl(QString::fromStdString(strUrl), QUrl::StrictMode));
}

void CAboutDlg::OpenAddress(const QUrl& url) {
    if (url.isValid())
        QDesktopServices::openUrl(url);
}
