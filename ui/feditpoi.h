#pragma once

#include "poiedits.h"

#include <QDialog>

class TCoordinateBox;
class QLineEdit;
class TLangStore;

// The dialog that edits one POI: name, longitude, latitude and identifier. One instance lives as
// long as the main window and is filled anew for every edit.
class TEditPOI : public QDialog {
    Q_OBJECT
public:
    TEditPOI(TLangStore& lang, QWidget* parent);

    // Shows the fields, modally; true and the edited fields when the user confirmed them.
    bool Edit(TPOIFields& fields);

private:
    QLineEdit* eName_;
    TCoordinateBox* eLong_;
    TCoordinateBox* eLat_;
    QLineEdit* eID_;
};
