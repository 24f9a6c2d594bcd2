#pragma once

#include <QLabel>

// A file's path shown on one line: too long for the label, it loses characters in the middle of its
// folders, so that the start of the path and the file's whole name stay visible
// ("/home/…/Downloads/favourites.ov2"); only a name too long for the label itself loses characters
// of its own. The tooltip holds the path whole.
class TPathLabel : public QLabel {
    Q_OBJECT
public:
    explicit TPathLabel(QWidget* parent = nullptr);
    // The text as drawn at the label's width.
    QString Shown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
