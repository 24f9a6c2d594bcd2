#pragma once

#include <QLineEdit>

// A list's find field: the list shows what contains its text; Escape empties it.
class TFindField : public QLineEdit {
    Q_OBJECT
public:
    explicit TFindField(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
