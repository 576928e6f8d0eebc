// One QApplication per test process, offscreen unless the caller chose a platform.
#include "TestTemp.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("FX_SOURCE_DIR")) qputenv("FX_SOURCE_DIR", FX_SOURCE_DIR_PATH);
    if (qEnvironmentVariableIsEmpty("FX_BINARY_DIR")) qputenv("FX_BINARY_DIR", FX_BINARY_DIR_PATH);
    // The report engine checks every page it composes and warns of what would print wrongly.
    if (qEnvironmentVariableIsEmpty("FX_PAGE_CHECK")) qputenv("FX_PAGE_CHECK", "1");
    // A layout setter given a control name the layout lacks throws: a mistyped name fails its test.
    if (qEnvironmentVariableIsEmpty("FX_STRICT_LAYOUT")) qputenv("FX_STRICT_LAYOUT", "1");
    // No test prints on the machine's own printers: unless a test starts its private print system (which
    // points CUPS_SERVER at itself), the print system is one that is not there, so printing takes the
    // program's no-printer path.
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        qputenv("CUPS_SERVER", "/nonexistent/fumetrix-tests/cups.sock");
    fx::test::chooseTempFolder();
    ::testing::InitGoogleTest(&argc, argv);
    // CTest lists each program's tests before every run after a build: no application for that.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fumetrix-tests"));
    QApplication::setOrganizationName(QStringLiteral("fumetrix-tests"));
    return RUN_ALL_TESTS();
}
