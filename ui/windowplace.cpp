/*
 * Works out widths and positions so that the window fits its screen and a docked map leaves the
 * lists their room. MakeRoomForDock widens the window, then has KeepListsRoom cap or hide the
 * dock. Both leave a floating dock alone.
 */
#include "windowplace.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>

void FitToScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize decoration = window.frameGeometry().size() - window.size();
    // The window's minimum wins over a smaller screen.
    const QSize room = (available.size() - decoration).expandedTo(window.minimumSize());
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(window.size().boundedTo(room));
    QRect frame = window.frameGeometry();
    frame.moveCenter(available.center());
    // A frame wider than the screen would start left of it once centred; it overflows to the right
    // instead.
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
    window.move(frame.topLeft());
}

void KeepListsRoom(QWidget& window, QDockWidget& dock, int listsWidth) {
    if (dock.isFloating())
        return;
    const int separator = window.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &window);
    const int room = window.width() - listsWidth - separator;
    if (dock.isHidden()) {
        // Lifts the old cap, so that it does not squeeze the dock when it is next shown.
        dock.setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    if (room < dock.minimumSizeHint().width()) {
        dock.hide();
        return;
    }
    // A window of 1000 with lists of 600 and a separator of 6 leaves 394.
    dock.setMaximumWidth(room);
}

void MakeRoomForDock(QWidget& window, QDockWidget& dock, int listsWidth) {
    if (dock.isFloating())
        return;
    const int separator = window.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &window);
    const int wanted = std::max(dock.minimumSizeHint().width(), 420);
    const bool grows = window.width() < listsWidth + separator + wanted;
    if (grows) {
        // By the map's width, so that the lists keep theirs where the screen has the room.
        const QScreen* screen = window.screen();
        const int decoration = window.frameGeometry().width() - window.width();
        const int most = screen ? screen->availableGeometry().width() - decoration : window.width();
        // With those lists, a window of 800 and 420 wanted, this asks for 1226, or less if the
        // screen ends sooner; the outer max keeps it from shrinking.
        window.resize(std::max(window.width(), std::min(window.width() + separator + wanted, most)), window.height());
    }
    // After the resize, since it measures the window's new width; it may still hide the dock.
    KeepListsRoom(window, dock, listsWidth);
    // What the window grew by is the map's; the main window by itself would hand it to the lists.
    auto* main = qobject_cast<QMainWindow*>(&window);
    if (grows && main && !dock.isHidden())
        main->resizeDocks({&dock}, {std::min(wanted, window.width() - listsWidth - separator)}, Qt::Horizontal);
}
