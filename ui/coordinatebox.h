#pragma once

#include <QDoubleSpinBox>

// A number box for a longitude or latitude that takes a pasted place as a whole: a latitude and
// longitude copied from a web map ("52.52001, 13.40495") is offered to both fields at once through
// pairPasted instead of being refused as one number.
class TCoordinateBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    TCoordinateBox(const char* name, double bound, QWidget* parent = nullptr);

    // Pastes the clipboard's text: a pair goes to pairPasted, anything else into the field.
    void paste();

signals:
    void pairPasted(double latitude, double longitude);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
