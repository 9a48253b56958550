// Qt's own texts follow the desktop's language once its translations are in.

#include "qt/main/QtTranslations.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <string>

namespace {
// Installs Qt's translations for a locale and checks the texts that Qt itself supplies: a message
// box's Cancel button and a label of the file dialog. The parameterized test runs once for each
// language in the table, and a second test expects a locale without translations to leave the
// English text. Installed translators act on the whole application, so they must be removed after
// each case or the next test would start in the wrong language.
struct CLanguageCase {
    const char* m_pszName;
    const char* m_pszLocale;
    const char* m_pszCancel;
    const char* m_pszLookIn;
};

class QtTranslationsTest : public testing::TestWithParam<CLanguageCase> {
protected:
    // Each case starts from Qt's English and leaves it so.
    void TearDown() override {
        // Finds the translators as children of the application, so the installer has to make them
        // so. findChildren returns a separate list, which allows deleting inside the loop.
        for (QTranslator* pTranslator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(pTranslator);
            delete pTranslator;
        }
    }
};

TEST_P(QtTranslationsTest, MessageBoxesAndTheFileDialogSpeakTheLocalesLanguage) {
    const CLanguageCase& c = GetParam();
    // Comes before the widgets are built, because they fetch their texts when they are created.
    ASSERT_TRUE(InstallQtTranslations(*qApp, QLocale(QString::fromLatin1(c.m_pszLocale))))
        << "Qt's translations (qt6-translations-l10n) are missing";

    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Lumvex"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8(c.m_pszCancel));

    QFileDialog dlg;
    // Only Qt's own dialog has labels that can be searched; a native one would offer none.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    QStringList listLabels;
    for (const QLabel* pLabel : dlg.findChildren<QLabel*>())
        listLabels.append(pLabel->text());
    EXPECT_TRUE(listLabels.contains(QString::fromUtf8(c.m_pszLookIn)))
        << listLabels.join(QStringLiteral(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, QtTranslationsTest,
                         testing::Values(CLanguageCase{"German", "de_DE", "Abbrechen",
                                                       "Suchen in:"},
                                         CLanguageCase{"Chinese", "zh_CN", "取消", "查找范围："}),
                         [](const testing::TestParamInfo<CLanguageCase>& testInfo) {
                             // Names each case after its language; GoogleTest accepts only
                             // letters, digits and underscores here.
                             return std::string(testInfo.param.m_pszName);
                         });

TEST(QtTranslationsFallbackTest, ALocaleWithoutTranslationsKeepsQtsEnglish) {
    EXPECT_FALSE(InstallQtTranslations(*qApp, QLocale(QLocale::Zulu)));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Lumvex"), QStringLiteral("x"),
                    QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
}
} // namespace
