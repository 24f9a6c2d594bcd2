#pragma once

#include <QLatin1StringView>
#include <QWidget>

// Gives a control the name it is known by, also as its accessible description: Qt does not publish
// object names to assistive technology, and tools and tests find controls by that name.
template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1StringView(name));
    widget->setAccessibleDescription(widget->objectName());
    return widget;
}

// Places a window so that its centre is that of `over`.
inline void CentreOver(QWidget* window, const QWidget* over) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    window->move(frame.topLeft());
}
