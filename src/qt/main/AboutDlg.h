#pragma once
// The About box: product name and version, the maker's legal notice and motto,
// and two buttons that open the maker's web page and a new mail to the maker.

#include "qt/main/FlatButton.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

class QUrl;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* pParent = nullptr);

    void OnWebPage();
    void OnMail();

    QPushButton& WebPageButton() { return m_btnWebPage; }
    QPushButton& MailButton() { return m_btnMail; }
    QPushButton& OkButton() { return m_btnOk; }
    const QLineEdit& ProductEdit() const { return m_editProduct; }
    const QLineEdit& VersionEdit() const { return m_editVersion; }

protected:
    // Hands an address the box accepted to the desktop's default handler.
    virtual void OpenAddress(const QUrl& url);

private:
    void CreateControls();

    QString m_strProduct;
    QString m_strVersion;
    QLineEdit m_editProduct;
    QLineEdit m_editVersion;
    CFlatButton m_btnWebPage;
    CFlatButton m_btnMail;
    QPushButton m_btnOk;
};
