// The ways a path reaches the loader, and the load itself with its report in
// the title, the status line and, on failure, a message box.

#include "ui/LumvexDlg.h"

#include "app/LoadFlow.h"
#include "ui/PathQString.h"

#include <QFileDialog>
#include <QGuiApplication>

namespace {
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
    CImageSource source;
    source.eKind = ImageSourceKind::File;
    // The path's own bytes, also those that are no UTF-8; the report's texts
    // show such bytes as U+FFFD.
    source.strPath = QStringToPath(strPath);
    if (ShowLoadReport(RunLoadFlow(source)))
        AddPathHistory(strPath);
    UpdateData(false);
}

CLoadReport CLumvexDlg::RunLoadFlow(const CImageSource& source) {
    return LoadImageSource(source, m_listPe.GetImage(), BaseTitle().toStdString(),
                           [this] { ClearForNewImage(); });
}

bool CLumvexDlg::ShowLoadReport(const CLoadReport& report) {
    m_strStatus = QString::fromStdString(report.m_strStatus);
    if (report.m_bShowBox) {
        const QString strCaption = report.m_strBoxCaption.empty()
                                       ? QGuiApplication::applicationDisplayName()
                                       : QString::fromStdString(report.m_strBoxCaption);
        ShowMessageBox(QString::fromStdString(report.m_strBoxText), strCaption);
    }
    if (!report.IsLoaded())
        return false;
    setWindowTitle(QString::fromStdString(report.m_strTitle));
    m_treePe.BuildTree(m_listPe.GetImage());
    return true;
}

void CLumvexDlg::OnOpen() {
    const QString strChosen = AskOpenFileName();
    if (!strChosen.isEmpty()) {
        m_strPath = strChosen;
        UpdateData(false);
    }
    // Cancelled or not, whatever the path field shows is loaded.
    UpdateData(true);
    LoadTypedPath();
}

// A path typed or pasted into the field is text: a file name that is no
// UTF-8 comes as the window shows it, with U+FFFD for its bytes. It opens the
// file it names, and the field then holds that file's own bytes.
void CLumvexDlg::LoadTypedPath() {
    const QString strResolved = PathToQString(ResolveDisplayedPath(QStringToPath(m_strPath)));
    if (strResolved != m_strPath) {
        m_strPath = strResolved;
        UpdateData(false);
    }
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
    LoadTypedPath();
}
