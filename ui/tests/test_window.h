#pragma once

#include "codepage.h"
#include "fmain.h"
#include "scripted_dialogs.h"
#include "side_files.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// The main window as the window tests drive it: shown, its dialogs answered by scripts, with a
// folder of its own for the files it opens, and the system's code page fixed so that 8-bit names
// read the same on every machine.
struct TTestWindow {
    TScriptedMessages messages;
    TScriptedFiles files;
    TMain main{&messages, &files};
    TempDir dir;

    explicit TTestWindow(const std::optional<QString>& language = std::nullopt) {
        SetSystemCodePage(1252);
        main.FormCreate(language, QStringLiteral("1.2.3"));
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    // A control by its object name, in the window or in `in` (a dialog); a test fails without it.
    template <class W = QWidget> W* control(const char* name, QWidget* in = nullptr) {
        W* w = (in ? in : &main)->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Drops `paths` on the control named `pane` as a file manager does, in this order: whether the
    // control took the drag.
    bool drop(const char* pane, const QStringList& paths) {
        QWidget* target = control(pane);
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QApplication::processEvents();
        return enter.isAccepted();
    }
};

// Runs `answer` on the modal dialog the next command opens, once it shows.
inline void whenModal(const std::function<void(QWidget*)>& answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}
