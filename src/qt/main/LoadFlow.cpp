// The open dialog, and the load's message box: the presenter decides when
// they show and what they say.

#include "qt/main/LumvexDlg.h"

#include "qt/main/PathQString.h"

#include <QFileDialog>

namespace {
// "*exe" has no dot on purpose: it matches every name ending in exe. Everything
// is shown as "*" since "*.*" would hide names without a dot here.
const char* const kPeFileFilter = "PeFile(*.exe;*.dll) (*exe *.dll)";
const char* const kAllFileFilter = "All File(*.*) (*)";
} // namespace

void CLumvexDlg::LoadPeFile(const QString& strPath) {
    // The path's own bytes, also those that are no UTF-8; the report's texts
    // show such bytes as U+FFFD.
    m_presenter.LoadPeFile(QStringToPath(strPath));
}

void CLumvexDlg::ShowBox(const std::string& strText, const std::string& strCaption) {
    ShowMessageBox(QString::fromStdString(strText), QString::fromStdString(strCaption));
}

std::optional<std::string> CLumvexDlg::AskFileToOpen() {
    const QString strChosen = AskOpenFileName();
    if (strChosen.isEmpty())
        return std::nullopt;
    return QStringToPath(strChosen);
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
