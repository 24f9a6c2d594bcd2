/*
 * Sends the paste key and the context menu's paste through paste(), which tells a coordinate pair
 * from other text. A pair leaves only as a signal: this box keeps its value until a receiver sets
 * it.
 */
#include "coordinatebox.h"

#include "coordinatetext.h"
#include "widgetnames.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

TCoordinateBox::TCoordinateBox(const char* name, double bound, QWidget* parent) : QDoubleSpinBox(parent) {
    Named(this, name);
    setDecimals(5);
    setRange(-bound, bound); // a value outside is held as the nearest bound
    setSingleStep(0.00001);
}

void TCoordinateBox::paste() {
    const QString text = QGuiApplication::clipboard()->text();
    if (const auto pair = ParseCoordinatePair(text)) {
        emit pairPasted(pair->latitude, pair->longitude);
        return;
    }
    lineEdit()->paste();
}

void TCoordinateBox::keyPressEvent(QKeyEvent* event) {
    // Taken before the base class sees the key, as its line edit would paste by itself and miss
    // the pair.
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

// The line edit's own menu, with its paste going through paste() above.
void TCoordinateBox::contextMenuEvent(QContextMenuEvent* event) {
    // The menu runs its own event loop, in which it may be destroyed; the pointer is then null and
    // the delete below does nothing.
    QPointer<QMenu> menu = lineEdit()->createStandardContextMenu();
    if (!menu)
        return;
    if (auto* pasteAction = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // Without this the line edit's own paste would run as well as ours.
        disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
        connect(pasteAction, &QAction::triggered, this, &TCoordinateBox::paste);
    }
    menu->exec(event->globalPos());
    delete menu;
    event->accept();
}
