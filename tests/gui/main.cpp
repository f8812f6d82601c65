// The window tests need one QApplication for the whole run; they use the offscreen platform
// unless another is asked for.
#include <QApplication>

#include <gtest/gtest.h>

#include "qtshell/QtImageDecoders.h"
#include "qtshell/QtImageEncoders.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    qv::RegisterQtImageDecoders();
    qv::RegisterQtImageEncoders();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
