#include "qt/main/LumvexDlg.h"

#include "app/MainDlgText.h"
#include "app/ProductInfo.h"
#include "cmn/oxl_CommandLine.h"
#include "qt/listctrl/DialogUnits.h"
#include "qt/main/AboutDlg.h"
#include "qt/main/MainDlgLayout.h"
#include "qt/main/PathQString.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Large enough for any path the system can open: a longer argument is cut to a
// length that every open refuses, so a cut path cannot name another file.
constexpr int kArgBufferSize = PATH_MAX + 1;

// The argument's bytes as the system gave them; none when there is none.
std::optional<std::string> GetCommandLineArg(int nIndex) {
    std::vector<char> vecBuffer(kArgBufferSize, '\0');
    if (GetCmdArg(nIndex, vecBuffer.data(), kArgBufferSize) != 0)
        return std::nullopt;
    return std::string(vecBuffer.data());
}
} // namespace

CLumvexDlg::CLumvexDlg(QWidget* pParent)
    : QDialog(pParent), m_hIcon(QStringLiteral(":/lumvex/lumvex.png")), m_presenter(*this),
      m_modelPe(m_presenter.FieldList()) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(product::kName));
    QFont font = QApplication::font();
    font.setPointSize(kDialogFontPoints);
    setFont(font);

    CreateControls();
    PlaceControls();
    // Enter is swallowed for every widget of this window, before the widget sees it.
    qApp->installEventFilter(this);
}

CLumvexDlg::~CLumvexDlg() {
    qApp->removeEventFilter(this);
}

void CLumvexDlg::CreateControls() {
    // Parented in the template's order, which is also the tab order.
    m_btnOpen.setParent(this);
    m_comboPath.setParent(this);
    m_btnAnalyze.setParent(this);
    m_btnTaskManager.setParent(this);
    m_btnAbout.setParent(this);
    m_treePe.setParent(this);
    m_viewPe.setParent(this);
    m_editStatus.setParent(this);
    setTabOrder(&m_btnOpen, &m_comboPath);
    setTabOrder(&m_comboPath, &m_btnAnalyze);
    setTabOrder(&m_btnAnalyze, &m_btnTaskManager);
    setTabOrder(&m_btnTaskManager, &m_btnAbout);
    setTabOrder(&m_btnAbout, &m_treePe);
    setTabOrder(&m_treePe, &m_viewPe);
    setTabOrder(&m_viewPe, &m_editStatus);

    const struct {
        QPushButton* m_pButton;
        const char* m_pszText;
    } buttons[] = {{&m_btnOpen, "打开(&O)"},
                   {&m_btnAnalyze, "分析(&C)"},
                   {&m_btnTaskManager, "任务管理器(&R)"},
                   {&m_btnAbout, "关于(&A)"}};
    for (const auto& button : buttons) {
        button.m_pButton->setText(QString::fromUtf8(button.m_pszText));
        // No button is the default, so no key press clicks one unasked.
        button.m_pButton->setAutoDefault(false);
        button.m_pButton->setDefault(false);
    }
    connect(&m_btnOpen, &QPushButton::clicked, this, &CLumvexDlg::OnOpen);
    connect(&m_btnAnalyze, &QPushButton::clicked, this, &CLumvexDlg::OnAnalyze);
    connect(&m_btnTaskManager, &QPushButton::clicked, this, &CLumvexDlg::OnTaskManager);
    connect(&m_btnAbout, &QPushButton::clicked, this, &CLumvexDlg::OnAbout);

    m_comboPath.setEditable(true);
    // Entries come only from the path history, at the places it chooses.
    m_comboPath.setInsertPolicy(QComboBox::NoInsert);
    m_comboPath.setCompleter(nullptr);
    m_comboPath.setDuplicatesEnabled(true);

    m_viewPe.SetListModel(&m_modelPe);
    m_viewPe.SetFindState(&FieldList().m_findState);
    // The list's find reports "not found" in a box with the program's caption.
    connect(&m_viewPe, &CListCommandView::MessageBoxRequested, this,
            [this](const QString& strText) {
                ShowMessageBox(strText, QString::fromUtf8(product::kName));
            });

    connect(&m_treePe, &CPeTreeCtrl::NodeClicked, this, &CLumvexDlg::OnTreeClick);
    connect(&m_treePe, &CPeTreeCtrl::NodeRightClicked, this, &CLumvexDlg::OnTreeRClick);

    m_editStatus.setReadOnly(true);
}

void CLumvexDlg::PlaceControls() {
    const DialogBaseUnits base = MeasureDialogBaseUnits(font());
    setFixedSize(DialogUnitsToPixelsX(kDialogWidthUnits, base),
                 DialogUnitsToPixelsY(kDialogHeightUnits, base));
    m_btnOpen.setGeometry(DialogRectToPixels(kOpenButtonRect, base));
    m_comboPath.setGeometry(DialogRectToPixels(kPathComboRect, base));
    m_btnAnalyze.setGeometry(DialogRectToPixels(kAnalyzeButtonRect, base));
    m_btnTaskManager.setGeometry(DialogRectToPixels(kTaskManagerButtonRect, base));
    m_btnAbout.setGeometry(DialogRectToPixels(kAboutButtonRect, base));
    m_treePe.setGeometry(DialogRectToPixels(kTreeRect, base));
    m_viewPe.setGeometry(DialogRectToPixels(kListRect, base));
    m_editStatus.setGeometry(DialogRectToPixels(kStatusRect, base));

    // The drop-down list fills the rest of the template's combo height.
    const int nListPixels = DialogUnitsToPixelsY(kComboHeightUnits - kComboFieldHeightUnits, base);
    const int nItemPixels = QFontMetrics(font()).height() + 2;
    m_comboPath.setMaxVisibleItems(nItemPixels > 0 ? std::max(1, nListPixels / nItemPixels) : 1);
}

void CLumvexDlg::OnInitDialog() {
    setWindowIcon(m_hIcon);
    m_presenter.OnInitDialog(GetCommandLineArg(0), GetCommandLineArg(1));
}

QString CLumvexDlg::BaseTitle() {
    return QString::fromStdString(::BaseTitle());
}

QString CLumvexDlg::PathText() const {
    return PathToQString(m_presenter.PathText());
}

QString CLumvexDlg::ModuleDir() const {
    return PathToQString(m_presenter.ModuleDir());
}

void CLumvexDlg::SetTitle(const std::string& strTitle) {
    setWindowTitle(QString::fromStdString(strTitle));
}

void CLumvexDlg::SetStatusText(const std::string& strStatus) {
    m_editStatus.setText(QString::fromStdString(strStatus));
    // Show the beginning of a long line, where the path starts.
    m_editStatus.setCursorPosition(0);
}

// Paths are the file system's bytes; the combo box shows a byte that is no
// UTF-8 in a form it gives back unchanged.
void CLumvexDlg::SetPathText(const std::string& strPath) {
    const QString qstrPath = PathToQString(strPath);
    if (m_comboPath.currentText() != qstrPath)
        m_comboPath.setEditText(qstrPath);
}

// A path typed or pasted into the field is text: a file name that is no
// UTF-8 comes as the window shows it, with U+FFFD for its bytes. It names the
// file's own bytes, which the field then shows.
std::string CLumvexDlg::GetPathText() const {
    return ResolveDisplayedPath(QStringToPath(m_comboPath.currentText()));
}

void CLumvexDlg::RunAboutBox() {
    CAboutDlg dlg(this);
    dlg.exec();
}

void CLumvexDlg::ShowMessageBox(const QString& strText, const QString& strCaption) {
    QMessageBox box(QMessageBox::NoIcon, strCaption, strText, QMessageBox::Ok, this);
    box.exec();
}

bool CLumvexDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::KeyPress && pWatched->isWidgetType() &&
        static_cast<QWidget*>(pWatched)->window() == this) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

// The close box and Alt+F4 come here; Escape rejects the dialog without it.
void CLumvexDlg::closeEvent(QCloseEvent* pEvent) {
    m_presenter.OnClose();
    QDialog::closeEvent(pEvent);
}
