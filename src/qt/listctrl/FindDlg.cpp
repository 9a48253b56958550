/*
 * Builds the find dialog in code, fills it from the last search and turns button presses into
 * requests for its listener. The constructor creates the controls, loads the state and only then
 * connects the signals. Find Next reads the controls afresh at each press, so no second copy of
 * the options is kept. Closing sends a request too, marked as the last one.
 */
#include "qt/listctrl/FindDlg.h"

#include "listctrl/ListFindState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const char* const kCaption = "查找";
const char* const kFindLabel = "查找内容(&N):";
const char* const kWholeWordText = "全字匹配(&W)";
const char* const kMatchCaseText = "区分大小写(&C)";
const char* const kDirectionText = "方向";
const char* const kUpText = "向上(&U)";
const char* const kDownText = "向下(&D)";
const char* const kFindNextText = "查找下一个(&F)";
const char* const kCancelText = "取消";
} // namespace

CFindDlg::CFindDlg(const CListFindState& state, QWidget* pParent) : QDialog(pParent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(kCaption));
    setModal(false);
    CreateControls();

    // The text is set before textChanged is connected, so OnFindTextChanged is called by hand
    // below to give Find Next its first enabled state. Selecting the text lets typing replace it.
    m_editFind.setText(QString::fromStdString(state.m_strFindText));
    m_editFind.selectAll();
    m_checkWholeWord.setChecked(state.m_bWholeWord);
    m_checkMatchCase.setChecked(state.m_bMatchCase);
    (state.m_bSearchDown ? m_radioDown : m_radioUp).setChecked(true);
    OnFindTextChanged(m_editFind.text());

    connect(&m_btnFindNext, &QPushButton::clicked, this, &CFindDlg::OnFindNext);
    connect(&m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_editFind, &QLineEdit::textChanged, this, &CFindDlg::OnFindTextChanged);
    // Cancel, Escape and the close box all end here.
    connect(this, &QDialog::finished, this, [this] {
        // Only the flag is set here, so a receiver must test it before it reads the other fields.
        FindRequest request;
        request.m_bDialogTerm = true;
        emit FindReplace(request);
    });
}

void CFindDlg::CreateControls() {
    m_labelFind.setText(QString::fromUtf8(kFindLabel));
    m_labelFind.setBuddy(&m_editFind);
    m_checkWholeWord.setText(QString::fromUtf8(kWholeWordText));
    m_checkMatchCase.setText(QString::fromUtf8(kMatchCaseText));
    m_groupDirection.setTitle(QString::fromUtf8(kDirectionText));
    m_radioUp.setText(QString::fromUtf8(kUpText));
    m_radioDown.setText(QString::fromUtf8(kDownText));
    m_btnFindNext.setText(QString::fromUtf8(kFindNextText));
    m_btnCancel.setText(QString::fromUtf8(kCancelText));
    // Enter in the find text searches.
    m_btnFindNext.setDefault(true);
    // An auto-default button becomes the default while it has the focus. Cancel opts out, so Enter
    // stays with Find Next.
    m_btnCancel.setAutoDefault(false);

    // The layout makes the radio buttons children of the group box, and sharing a parent makes
    // them exclusive. They are also members declared after the box, so they are destroyed before
    // it and it never deletes them as its children.
    auto* pDirectionLayout = new QHBoxLayout(&m_groupDirection);
    pDirectionLayout->addWidget(&m_radioUp);
    pDirectionLayout->addWidget(&m_radioDown);

    auto* pOptionLayout = new QVBoxLayout;
    pOptionLayout->addWidget(&m_checkWholeWord);
    pOptionLayout->addWidget(&m_checkMatchCase);
    pOptionLayout->addStretch();

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(&m_labelFind, 0, 0);
    pLayout->addWidget(&m_editFind, 0, 1, 1, 2);
    pLayout->addWidget(&m_btnFindNext, 0, 3);
    pLayout->addLayout(pOptionLayout, 1, 0, 1, 2);
    pLayout->addWidget(&m_groupDirection, 1, 2);
    pLayout->addWidget(&m_btnCancel, 1, 3, Qt::AlignTop);
    // Holds the dialog at the size its layout asks for, so the user cannot resize it.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
}

FindRequest CFindDlg::CurrentRequest() const {
    FindRequest request;
    request.m_strFindText = m_editFind.text();
    // Up need not be read: the two radio buttons exclude each other and one is checked from the
    // start.
    request.m_bSearchDown = m_radioDown.isChecked();
    request.m_bMatchCase = m_checkMatchCase.isChecked();
    request.m_bWholeWord = m_checkWholeWord.isChecked();
    return request;
}

// The same rule as the disabled button, kept here too so that no request goes out with an empty
// text, whatever calls this.
void CFindDlg::OnFindNext() {
    if (m_editFind.text().isEmpty())
        return;
    emit FindReplace(CurrentRequest());
}

// An empty text would match every cell, so there is nothing to find.
void CFindDlg::OnFindTextChanged(const QString& strText) {
    m_btnFindNext.setEnabled(!strText.isEmpty());
}
