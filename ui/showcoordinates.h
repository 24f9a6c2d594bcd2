#pragma once

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class TCheckList;

// "Show coordinates" in the View menu: both lists add each POI's coordinates to its second line,
// and finding matches them. Off at first; the choice is kept in the settings
// ("view/showCoordinates") for the next start.
class TShowCoordinates : public QObject {
    Q_OBJECT
public:
    // `shown` runs after the lists changed (their counts may have, under a find text).
    TShowCoordinates(QMenu* view, std::vector<TCheckList*> lists, std::function<void()> shown);
    // Takes the choice kept there, and keeps every later one.
    void UseSettings(QSettings* settings);
    void Retranslate(const QString& language);
    QAction* Action() const { return action_; }

private:
    void show(bool on);

    QAction* action_;
    std::vector<TCheckList*> lists_;
    std::function<void()> shown_;
    QPointer<QSettings> settings_;
};

// The entry's text in the window's language ("de", "en", "fr"; English otherwise).
QString ShowCoordinatesText(const QString& language);
