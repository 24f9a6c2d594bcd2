#include "pathlabel.h"

#include <QPainter>
#include <QStyle>

TPathLabel::TPathLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
}

QString TPathLabel::Shown() const {
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width();
    const QString path = text();
    if (metrics.horizontalAdvance(path) <= room)
        return path;
    // The folders give way first, from their middle; the name keeps its separator before it.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash > 0) {
        const QString name = path.mid(slash);
        const int nameWidth = metrics.horizontalAdvance(name);
        // Kerning across the join may take a pixel or two more than the parts did apart.
        for (int folderRoom = room - nameWidth; folderRoom >= metrics.horizontalAdvance(QChar(0x2026));
             folderRoom -= 2) {
            const QString shown = metrics.elidedText(path.left(slash), Qt::ElideMiddle, folderRoom) + name;
            if (metrics.horizontalAdvance(shown) <= room)
                return shown;
        }
        if (nameWidth <= room)
            return name;
    }
    return metrics.elidedText(path, Qt::ElideMiddle, room);
}

void TPathLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), Shown(),
                          foregroundRole());
}
