#pragma once

#include <QLabel>

// A file's path shown on one line: too long for the label, it loses characters in the middle, so
// that the start of the path and the file's name stay visible ("/home/…/Downloads/favourites.ov2");
// the tooltip holds it whole.
class TPathLabel : public QLabel {
    Q_OBJECT
public:
    explicit TPathLabel(QWidget* parent = nullptr);
    // The text as drawn at the label's width.
    QString Shown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
