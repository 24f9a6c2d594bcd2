/*
 * Paints the label's text in a font fitted to the current width. The font is worked out at each
 * paint and never stored, so a resize or a new text needs no extra step and the label's own font
 * stays as it was set.
 */
#include "countlabel.h"

#include <QPainter>
#include <QStyle>

TCountLabel::TCountLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setWordWrap(false);
}

QFont TCountLabel::FittedFont(const QString& text) const {
    QFont f = font();
    const int room = contentsRect().width();
    const int needed = fontMetrics().horizontalAdvance(text);
    // An empty text needs no width and returns here, before the division below.
    if (needed <= room || needed <= 0)
        return f;
    const double size = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize();
    // With room 80 for a width of 100 the first try is 0.8, then 0.78 and so on; below
    // kSmallestScale the loop ends and the last size tried stays.
    double scale = std::max(kSmallestScale, double(room) / needed);
    // Font sizes do not scale their widths exactly: step down until the text fits.
    for (; scale >= kSmallestScale; scale -= 0.02) {
        if (f.pointSizeF() > 0)
            f.setPointSizeF(size * scale);
        else
            f.setPixelSize(std::max(1, int(size * scale)));
        if (QFontMetrics(f).horizontalAdvance(text) <= room)
            break;
    }
    return f;
}

void TCountLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(FittedFont(text()));
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), text(),
                          foregroundRole());
}
