#pragma once

#include <QWidget>

class QLabel;

// The info window: the program's picture with its version, shown without a frame on top of the
// other windows for a few seconds. It never takes the keyboard focus, so typing goes on in the main
// window while it shows.
class TSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultCloseAfterMs = 5000;
    TSplash(const QString& version, QWidget* parent, int closeAfterMs = defaultCloseAfterMs);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lVersion_;
};
