#pragma once

#include "recentfiles.h"

#include <QObject>
#include <QPointer>
#include <QSettings>

#include <QKeySequence>
#include <QList>
#include <functional>

class QAction;
class QMenu;
class QSplitter;
class QWidget;

// The platform's keys for a standard command; `fallback` (portable form) where its theme binds none,
// as under a plain window manager, so that Ctrl+S saves on every desktop.
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, const char* fallback);

// The window's File menu (mFile): its commands come from the action table; this adds the recent
// files (mRecent) before `quit`, and its title in the window's language, kept apart from the
// translation tables. With settings, the recent files and the window's place and splitter are kept
// there for the next start.
class TFileMenu : public QObject {
    Q_OBJECT
public:
    // Opens a recent file on the side it was opened on.
    using TOpen = std::function<void(const QString& fileName, bool poiSide)>;
    TFileMenu(QMenu* menu, QAction* quit, TOpen open, QWidget* window, QSplitter* splitter);

    // Reads what the settings keep; from then on changes go there. The settings outlive the menu.
    void UseSettings(QSettings* settings);
    const TRecentFiles& Recent() const { return recent_; }
    // Sets the texts in the window's language.
    void Retranslate(const QString& language);
    // Keeps the window's place and splitter (when it closes).
    void SaveWindow();
    // Puts the window where it was kept; false when nothing was kept.
    bool RestoreWindow();
    // A file a side has read, for the recent files.
    void Opened(const QString& fileName, bool poiSide);

private:
    void fillRecent();

    TOpen open_;
    QWidget* window_;
    QSplitter* splitter_;
    QMenu* menu_;
    QMenu* recentMenu_;
    QPointer<QSettings> settings_;
    TRecentFiles recent_;
    QString language_ = QStringLiteral("en");
};

// A text of the File menu ("mFile", "aOpenInput", ...) in a language ("de", "en", "fr"; English
// otherwise).
QString FileMenuText(const char* key, const QString& language);
