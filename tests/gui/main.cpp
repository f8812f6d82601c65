// The window tests need one QApplication for the whole run; they use the offscreen platform
// unless another is asked for.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qtcodecs/QtImageDecoders.h"
#include "qtcodecs/QtImageEncoders.h"
#include "qtshell/Settings.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings the toolkit and the program keep (file dialog state, choices) go to a private
    // folder, never to the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    qv::NameProgramSettings();
    qv::RegisterQtImageDecoders();
    qv::RegisterQtImageEncoders();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
