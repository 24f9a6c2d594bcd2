/*
 * Holds the first pane at a remembered width: keep() stores it, and after each resize QSplitter
 * lays out first, then apply() corrects the result.
 */
#include "panesplitter.h"

#include <algorithm>

TPaneSplitter::TPaneSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {}

void TPaneSplitter::keep(int inputWidth) {
    kept_ = count() > 0 ? std::max(inputWidth, widget(0)->minimumWidth()) : inputWidth;
    apply();
}

int TPaneSplitter::Needed() const {
    return count() == 2 ? kept_ + handleWidth() + widget(1)->minimumWidth() : minimumSizeHint().width();
}

void TPaneSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    apply();
}

// QSplitter by itself hands the width a squeeze took back to the stretching pane only.
void TPaneSplitter::apply() {
    if (count() != 2 || kept_ <= 0)
        return;
    const int total = width() - handleWidth();
    // With kept_ 400 and a POI minimum of 300, a total of 600 gives 300; at 900 the pane is back
    // at 400, as kept_ is not changed here.
    const int input = std::max(widget(0)->minimumWidth(), std::min(kept_, total - widget(1)->minimumWidth()));
    const QList<int> wanted{input, std::max(0, total - input)};
    if (sizes() != wanted)
        setSizes(wanted);
}
