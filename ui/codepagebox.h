#pragma once

#include <QComboBox>

// A list's code page drop-down: closed, it is as wide as the page it shows, so that the find field
// beside it keeps its room; its list opens as wide as the longest page's name, as QComboBox's does.
class TCodePageBox : public QComboBox {
    Q_OBJECT
public:
    explicit TCodePageBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
};
