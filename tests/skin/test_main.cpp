// Test entry for the skin groups: a QApplication lives around all tests, as the
// widgets and the JPEG writer need one. CTest sets QT_QPA_PLATFORM=offscreen; the
// same is the default here so that listing the tests at build time needs no display.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
