#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The wait cursor over the program while a command runs, from its start to its end, also when an
// exception ends it. A dialog the command opens gets the arrow back while it shows (a progress
// dialog the arrow with the busy mark), so that it can be answered. Only the outermost of nested
// guards does anything.
class TBusyCursor : public QObject {
    Q_OBJECT
public:
    TBusyCursor();
    ~TBusyCursor() override;
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool outermost_;
    int pushed_ = 0; // override cursors this guard set and has not taken back
    QList<QPointer<QWidget>> dialogs_;
};
