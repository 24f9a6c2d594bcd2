// The main of the window tests: an offscreen application, with settings kept apart from the user's.
#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Before QApplication, so that test discovery works without a display too; a run may name a
    // screen of its own for the offscreen platform.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1StringView("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true); // settings of the tests stay apart from the user's
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
