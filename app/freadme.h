#pragma once

#include <QDialog>

// The help window: the help text of the current language as rich text, scrolling when it is longer
// than the window. Its colours and font follow the desktop's, so it reads in a dark theme too.
class TReadme : public QDialog {
    Q_OBJECT
public:
    TReadme(const QString& helpText, QWidget* parent);
};
