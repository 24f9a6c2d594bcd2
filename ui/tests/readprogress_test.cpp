// The expectations below are ASCII texts; spelling each out as QStringLiteral would hide them.
#undef QT_NO_CAST_FROM_ASCII

#include "error.h"
#include "readprogress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

TSeveralRead readOf(const QString& file) {
    TSeveralRead r;
    r.read << file;
    return r;
}

} // namespace

// A quick reading gives its result, or its error, with no dialog; the window paints meanwhile.
TEST(ReadBesideWindow, GivesTheResultOrTheError) {
    QWidget window;
    window.show();
    const std::optional<TSeveralRead> got = ReadBesideWindow(&window, QStringLiteral("en"), [] { return readOf("a"); });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->read, QStringList{"a"});
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
    EXPECT_THROW(ReadBesideWindow(&window, QStringLiteral("en"),
                                  []() -> TSeveralRead { throw PinmarqError(QStringLiteral("broken")); }),
                 PinmarqError);
}

// A reading that takes its time shows the dialog, in the window's language; Cancel returns at
// once with nothing, while the reading still runs, and what it reads goes unseen.
TEST(ReadBesideWindow, CancelGivesUpAtOnce) {
    QWidget window;
    window.show();
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    QString shown;
    QTimer::singleShot(50, [&window, &shown] {
        auto* dialog = window.findChild<QProgressDialog*>(QStringLiteral("ReadProgress"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        shown = dialog->labelText();
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    });
    const std::optional<TSeveralRead> got = ReadBesideWindow(
        &window, QStringLiteral("fr"),
        [release, ended] {
            while (!*release)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            *ended = true;
            return readOf("late");
        },
        10);
    EXPECT_FALSE(got);
    EXPECT_EQ(shown, ReadingText(QStringLiteral("fr")));
    EXPECT_FALSE(*ended); // given up before the reading ended
    *release = true;
    WaitForGivenUpReadings();
    EXPECT_TRUE(*ended);
}
