#include "codepagebox.h"

#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

TCodePageBox::TCodePageBox(QWidget* parent) : QComboBox(parent) {
    // QComboBox asks for a new size by itself only where it adjusts to its entries' texts; another
    // current entry asks here.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::currentIndexChanged, this, &QWidget::updateGeometry);
}

// As QComboBox measures itself, for the shown entry's text alone.
QSize TCodePageBox::sizeHint() const {
    const QFontMetricsF metrics(fontMetrics());
    const QSize text(int(std::ceil(metrics.horizontalAdvance(currentText()))),
                     std::max(int(std::ceil(metrics.height())), 14) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
}
