/*
 * Shows a wait cursor while an object lives, and filters the application's events so that modal
 * windows opened meanwhile get a cursor of their own. Only the outermost object does this; nested
 * ones just count.
 */
#include "busycursor.h"

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QWidget>

namespace {

int depth = 0;

} // namespace

TBusyCursor::TBusyCursor() : outermost_(depth++ == 0) {
    if (!outermost_ || !qApp)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Counts this object's entries on Qt's override cursor stack: 1 now, 2 while one modal dialog
    // shows.
    ++pushed_;
    qApp->installEventFilter(this);
}

TBusyCursor::~TBusyCursor() {
    --depth;
    if (qApp)
        qApp->removeEventFilter(this);
    // Also pops the cursor of a dialog still showing.
    for (; pushed_ > 0; --pushed_)
        QGuiApplication::restoreOverrideCursor();
}

bool TBusyCursor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->windowModality() != Qt::NonModal) {
            // A repeated Show must not push twice, nor the Hide of a dialog shown earlier pop the
            // wait cursor.
            const bool known = dialogs_.contains(widget);
            if (type == QEvent::Show && !known) {
                dialogs_.append(widget);
                QGuiApplication::setOverrideCursor(qobject_cast<QProgressDialog*>(widget) ? Qt::BusyCursor
                                                                                          : Qt::ArrowCursor);
                ++pushed_;
            } else if (type == QEvent::Hide && known) {
                dialogs_.removeAll(widget);
                QGuiApplication::restoreOverrideCursor();
                --pushed_;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
