#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The tests need no display; listing them at build time runs this too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
