#pragma once

#include <QLabel>

// The count above a list: right-aligned, on one line, and always whole. Where the text needs more
// room than the label has (a count of nine digits, or "shown / total" in a narrow pane) it is drawn
// in a smaller font, down to kSmallestScale of the label's own; the tooltip holds it at full size.
class TCountLabel : public QLabel {
    Q_OBJECT
public:
    explicit TCountLabel(QWidget* parent = nullptr);

    static constexpr double kSmallestScale = 0.6;
    // The font the label draws `text` in within its width.
    QFont FittedFont(const QString& text) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
