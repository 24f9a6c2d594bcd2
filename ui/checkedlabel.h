#pragma once

#include <QLabel>
#include <QPointer>

class TCheckList;

// How many entries of a list are checked ("85 checked"), under the list. It follows the list's
// changes itself, so every command, click and key keeps it current; many changes in one go (a
// check-all, a command's updates) are counted once, after them.
class TCheckedLabel : public QLabel {
    Q_OBJECT
public:
    TCheckedLabel(TCheckList& list, QWidget* parent = nullptr);
    void setLanguage(const QString& language);

private:
    void recountSoon();
    void recount();

    QPointer<TCheckList> list_;
    QString language_ = QStringLiteral("en");
    bool queued_ = false;
};

// "85 checked" in the window's language ("de", "en", "fr"; English otherwise).
QString CheckedCountText(int checked, const QString& language);
