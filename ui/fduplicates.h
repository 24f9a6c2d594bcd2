#pragma once

#include "duplicates.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TDuplicateSearch;
class TMessages;

// The duplicates command's dialog: the distance in whole metres and whether names must match,
// with the number of duplicates these find, counted again whenever either changes. Its button
// checks them (the caller does, with Rule()); Cancel leaves the list as it was. An error while
// counting goes to the general error report and leaves the button disabled.
class TDuplicates : public QDialog {
    Q_OBJECT
public:
    TDuplicates(TDuplicateSearch& search, const TDuplicateRule& rule, const QString& language, TMessages& messages,
                QWidget* parent = nullptr);

    TDuplicateRule Rule() const;
    // The number shown, or -1 after an error.
    int Found() const { return found_; }

    static constexpr int maximumMetres = 100'000;

private:
    void recount();
    void showFound(const QString& text);

    TDuplicateSearch& search_;
    TMessages& messages_;
    QString language_;
    QSpinBox* eDistance_;
    QCheckBox* cbSameName_;
    QLabel* lFound_;
    QPushButton* bOk_;
    int found_ = -1;
};
