// The ways a path reaches the loader, and the load itself with its report in
// the title, the status line and, on failure, a message box.

#include "ui/LumvexDlg.h"

#include "ui/PathQString.h"

#include <QFileDialog>

namespace {
const char* const kRequestText = "[文件路径 : %1] ";
const char* const kFailureText = "路径不存在或不是标准得Pe文件!";
const char* const kFailureCaption = "--->加载文件失败<---";
const char* const kSuccessText = " !!!!加载成功!!!!";

// "*exe" has no dot on purpose: it matches every name ending in exe. Everything
// is shown as "*" since "*.*" would hide names without a dot here.
const char* const kPeFileFilter = "PeFile(*.exe;*.dll) (*exe *.dll)";
const char* const kAllFileFilter = "All File(*.*) (*)";
} // namespace

void CLumvexDlg::ClearForNewImage() {
    m_treePe.DeleteAllNodes();
    {
        CSortListBulkChange bulk(m_modelPe);
        m_listPe.ResetList();
    }

    m_strTitle = BaseTitle();
    setWindowTitle(m_strTitle);
    UpdateData(false);
}

void CLumvexDlg::LoadPeFile(const QString& strPath) {
    ClearForNewImage();

    m_strStatus = QString::fromUtf8(kRequestText).arg(DisplayPath(strPath));
    // The path's own bytes, also those that are no UTF-8.
    const std::string strBytes = QStringToPath(strPath);
    if (m_listPe.GetImage().LoadFile(strBytes.c_str()) != 0) {
        m_strStatus += QString::fromUtf8(kFailureText);
        ShowMessageBox(m_strStatus, QString::fromUtf8(kFailureCaption));
        UpdateData(false);
        return;
    }

    AddPathHistory(strPath);
    setWindowTitle(QStringLiteral("%1 [%2]").arg(m_strTitle, DisplayPath(strPath)));
    m_treePe.BuildTree(m_listPe.GetImage());
    m_strStatus += QString::fromUtf8(kSuccessText);
    UpdateData(false);
}

void CLumvexDlg::OnOpen() {
    const QString strChosen = AskOpenFileName();
    if (!strChosen.isEmpty()) {
        m_strPath = strChosen;
        UpdateData(false);
    }
    // Cancelled or not, whatever the path field shows is loaded.
    UpdateData(true);
    LoadPeFile(m_strPath);
}

void ConfigureOpenFileDialog(QFileDialog& dlg) {
    dlg.setNameFilters({QString::fromUtf8(kPeFileFilter), QString::fromUtf8(kAllFileFilter)});
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // The list shows the filters' own names; the patterns behind them differ.
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
}

QString CLumvexDlg::AskOpenFileName() {
    QFileDialog dlg(this);
    ConfigureOpenFileDialog(dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    // The dialog shows a byte that is no UTF-8 as U+FFFD and hands it back so.
    return PathToQString(ResolveDisplayedPath(dlg.selectedFiles().first().toStdString()));
}

void CLumvexDlg::OnAnalyze() {
    UpdateData(true);
    LoadPeFile(m_strPath);
}
