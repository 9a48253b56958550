#include "qt/taskmgr/TaskDlg.h"

#include "qt/listctrl/DialogUnits.h"
#include "taskmgr/TaskMenu.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {
// Template 105's client area, font and controls.
constexpr int kDialogWidthUnits = 351;
constexpr int kDialogHeightUnits = 278;
constexpr int kDialogFontPoints = 9;
const DialogRect kProcessListRect{7, 7, 337, 123};
const DialogRect kModuleListRect{7, 135, 337, 122};
const DialogRect kHintRect{7, 262, 81, 8};
const DialogRect kProcessCountLabelRect{135, 262, 37, 8};
const DialogRect kProcessCountRect{172, 262, 48, 12};
const DialogRect kModuleCountLabelRect{245, 262, 37, 8};
const DialogRect kModuleCountRect{286, 262, 50, 12};
constexpr int kSmallIconPixels = 16;

const char* const kCaption = "任务管理器";
const char* const kHintText = "点击右键进行更多操作";
const char* const kProcessCountText = "进程个数:";
const char* const kModuleCountText = "模块个数:";

void SetUpListView(CSortListView& view, CSortListModel& model) {
    view.SetListModel(&model);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setIconSize(QSize(kSmallIconPixels, kSmallIconPixels));
}
} // namespace

CTaskDlg::CTaskDlg(QWidget* pParent)
    : QDialog(pParent), m_task(&m_imlProcess, &m_imlModule),
      m_modelProcess(m_task.ProcessList(), m_imlProcess),
      m_modelModule(m_task.ModuleList(), m_imlModule) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(kCaption));
    QFont font = QApplication::font();
    font.setPointSize(kDialogFontPoints);
    setFont(font);

    CreateControls();
    PlaceControls();
    OnInitDialog();
}

CTaskDlg::~CTaskDlg() {
    m_lstProcess.viewport()->removeEventFilter(this);
}

void CTaskDlg::CreateControls() {
    // Parented in the template's order, which is also the tab order.
    m_lstProcess.setParent(this);
    m_lstModule.setParent(this);
    m_labelHint.setParent(this);
    m_labelProcessCount.setParent(this);
    m_editProcessCount.setParent(this);
    m_labelModuleCount.setParent(this);
    m_editModuleCount.setParent(this);
    setTabOrder(&m_lstProcess, &m_lstModule);
    setTabOrder(&m_lstModule, &m_editProcessCount);
    setTabOrder(&m_editProcessCount, &m_editModuleCount);

    SetUpListView(m_lstProcess, m_modelProcess);
    SetUpListView(m_lstModule, m_modelModule);

    m_labelHint.setText(QString::fromUtf8(kHintText));
    m_labelHint.setEnabled(false);
    m_labelProcessCount.setText(QString::fromUtf8(kProcessCountText));
    m_labelModuleCount.setText(QString::fromUtf8(kModuleCountText));
    m_editProcessCount.setReadOnly(true);
    m_editModuleCount.setReadOnly(true);

    // A left click on the process list counts wherever it lands, below the rows too.
    m_lstProcess.viewport()->installEventFilter(this);
    connect(&m_lstProcess, &CSortListView::ContextMenuRequested, this,
            [this](const QPoint& ptGlobal, const QModelIndex& index) {
                OnProcessRClick(index.isValid() ? index.row() : -1, ptGlobal);
            });
    connect(&m_lstModule, &CSortListView::ContextMenuRequested, this,
            [this](const QPoint& ptGlobal, const QModelIndex& index) {
                OnModuleRClick(index.isValid() ? index.row() : -1, ptGlobal);
            });
    // A heading click sorts in the list view itself.
}

void CTaskDlg::PlaceControls() {
    const DialogBaseUnits base = MeasureDialogBaseUnits(font());
    setFixedSize(DialogUnitsToPixelsX(kDialogWidthUnits, base),
                 DialogUnitsToPixelsY(kDialogHeightUnits, base));
    m_lstProcess.setGeometry(DialogRectToPixels(kProcessListRect, base));
    m_lstModule.setGeometry(DialogRectToPixels(kModuleListRect, base));
    m_labelHint.setGeometry(DialogRectToPixels(kHintRect, base));
    m_labelProcessCount.setGeometry(DialogRectToPixels(kProcessCountLabelRect, base));
    m_editProcessCount.setGeometry(DialogRectToPixels(kProcessCountRect, base));
    m_labelModuleCount.setGeometry(DialogRectToPixels(kModuleCountLabelRect, base));
    m_editModuleCount.setGeometry(DialogRectToPixels(kModuleCountRect, base));
}

void CTaskDlg::OnInitDialog() {
    {
        CSortListBulkChange processBulk(m_modelProcess);
        CSortListBulkChange moduleBulk(m_modelModule);
        m_task.OnInitDialog();
    }
    UpdateData();
}

void CTaskDlg::UpdateData() {
    m_editProcessCount.setText(QString::number(m_task.ProcessCount()));
    m_editModuleCount.setText(QString::number(m_task.ModuleCount()));
}

void CTaskDlg::OnProcessClick(int nRow) {
    {
        CSortListBulkChange bulk(m_modelModule);
        m_task.OnProcessClick(nRow);
    }
    UpdateData();
}

void CTaskDlg::OnProcessRClick(int nRow, const QPoint& ptGlobal) {
    {
        CSortListBulkChange bulk(m_modelModule);
        m_task.OnProcessRClick(nRow);
    }
    UpdateData();
    ShowListMenu(ptGlobal);
}

void CTaskDlg::OnModuleRClick(int nRow, const QPoint& ptGlobal) {
    m_task.OnModuleRClick(nRow);
    ShowListMenu(ptGlobal);
}

// Opens also below the rows; the commands then read empty cells.
void CTaskDlg::ShowListMenu(const QPoint& ptGlobal) {
    QMenu menu(this);
    for (const TaskMenuItem& item : kTaskMenuItems) {
        if (item.m_pszText == nullptr) {
            menu.addSeparator();
            continue;
        }
        QAction* pAction = menu.addAction(QString::fromUtf8(item.m_pszText));
        const int nCommand = item.m_nCommand;
        connect(pAction, &QAction::triggered, this, [this, nCommand] {
            switch (nCommand) {
            case kCmdRefresh:
                OnRefresh();
                break;
            case kCmdAnalyzeFile:
                OnAnalyzeFile();
                break;
            case kCmdAnalyzeMemory:
                OnAnalyzeMemory();
                break;
            default:
                break;
            }
        });
    }
    RunListMenu(menu, ptGlobal);
}

void CTaskDlg::RunListMenu(QMenu& menu, const QPoint& ptGlobal) {
    menu.exec(ptGlobal);
}

void CTaskDlg::OnRefresh() {
    {
        CSortListBulkChange bulk(m_task.MenuList() == kModuleMenuList ? m_modelModule
                                                                      : m_modelProcess);
        m_task.OnRefresh();
    }
    UpdateData();
}

void CTaskDlg::OnAnalyzeFile() {
    m_task.OnAnalyzeFile();
    accept();
}

void CTaskDlg::OnAnalyzeMemory() {
    m_task.OnAnalyzeMemory();
    accept();
}

bool CTaskDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_lstProcess.viewport() && pEvent->type() == QEvent::MouseButtonRelease) {
        const auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() == Qt::LeftButton) {
            const QModelIndex index = m_lstProcess.indexAt(pMouse->position().toPoint());
            OnProcessClick(index.isValid() ? index.row() : -1);
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

// Enter ends the dialog with OK from anywhere in it, as the template's
// default answer does, even though it has no button.
void CTaskDlg::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}
