#pragma once
// The modeless find dialog of a list: a find text, whole word, match case and
// the direction. It decides nothing; every press of Find Next and its closing
// are handed to the list as a FindRequest.

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

struct CListFindState;

struct FindRequest {
    bool m_bDialogTerm = false; // the dialog is closing; the rest is unset
    QString m_strFindText;
    bool m_bSearchDown = true;
    bool m_bMatchCase = false;
    bool m_bWholeWord = false;
};

class CFindDlg : public QDialog {
    Q_OBJECT
public:
    // Opens with the text and options of the last search.
    CFindDlg(const CListFindState& state, QWidget* pParent);

    // What Find Next would hand over now.
    FindRequest CurrentRequest() const;

    QLineEdit& FindEdit() { return m_editFind; }
    QCheckBox& WholeWordCheck() { return m_checkWholeWord; }
    QCheckBox& MatchCaseCheck() { return m_checkMatchCase; }
    QRadioButton& UpRadio() { return m_radioUp; }
    QRadioButton& DownRadio() { return m_radioDown; }
    QPushButton& FindNextButton() { return m_btnFindNext; }
    QPushButton& CancelButton() { return m_btnCancel; }

signals:
    // Find Next was pressed, or (m_bDialogTerm) the dialog was closed.
    void FindReplace(const FindRequest& request);

private:
    void CreateControls();
    void OnFindNext();
    void OnFindTextChanged(const QString& strText);

    QLabel m_labelFind;
    QLineEdit m_editFind;
    QCheckBox m_checkWholeWord;
    QCheckBox m_checkMatchCase;
    QGroupBox m_groupDirection;
    QRadioButton m_radioUp;
    QRadioButton m_radioDown;
    QPushButton m_btnFindNext;
    QPushButton m_btnCancel;
};
