// One QApplication per test process, offscreen unless the caller chose a platform.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("FX_SOURCE_DIR")) qputenv("FX_SOURCE_DIR", FX_SOURCE_DIR_PATH);
    if (qEnvironmentVariableIsEmpty("FX_BINARY_DIR")) qputenv("FX_BINARY_DIR", FX_BINARY_DIR_PATH);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fumetrix-tests"));
    QApplication::setOrganizationName(QStringLiteral("fumetrix-tests"));
    return RUN_ALL_TESTS();
}
