#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

// The note under a list's code page drop-down that offers the page the list's names suggest: a
// short text, a button that takes the page, and one that closes the note. It never takes the page
// by itself.
class TCodePageNote : public QFrame {
    Q_OBJECT
public:
    explicit TCodePageNote(QWidget* parent = nullptr);
    // Shows the offer of `codePage` in the window's language; 0 hides the note.
    void Offer(int codePage, const QString& language);
    int CodePage() const { return page_; }
    QPushButton* UseButton() const { return use_; }
    QToolButton* CloseButton() const { return close_; }

signals:
    void accepted(int codePage);
    void dismissed();

private:
    QLabel* text_;
    QPushButton* use_;
    QToolButton* close_;
    int page_ = 0;
};
