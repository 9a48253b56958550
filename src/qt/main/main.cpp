#include "app/ProductInfo.h"
#include "cmn/oxl_CommandLine.h"
#include "cmn/platform/Collation.h"
#include "cmn/platform/CommandLineArgs.h"
#include "qt/main/LumvexApp.h"
#include "qt/main/QtTranslations.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Kept before Qt takes its own options out of argv.
    SetCmdArgs(ProgramArguments(argc, argv));
    QApplication app(argc, argv);
    // A heading click sorts texts as the user's locale orders them.
    UseUserCollation();
    QApplication::setApplicationName(QString::fromUtf8(product::kName));
    QApplication::setApplicationVersion(QString::fromUtf8(product::kVersion));
    InstallQtTranslations(app, QLocale::system());
    CLumvexApp theApp;
    theApp.InitInstance();
    return 0;
}
