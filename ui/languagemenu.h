#pragma once

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <functional>

class QActionGroup;
class QMenu;

// The language menu (mLanguage): Deutsch, English, Français and the system's language. A choice
// switches the window's texts at once, as "lang=" does at start, and is kept in the settings
// ("language": a code, or empty for the system's) for the next start.
class TLanguageMenu : public QObject {
    Q_OBJECT
public:
    // `switchTo` shows the window in a language ("de", "en", "fr"; empty: the system's).
    TLanguageMenu(QMenu* menu, std::function<void(const QString& code)> switchTo);
    void UseSettings(QSettings* settings) { settings_ = settings; }
    // Whether the window follows the system's language, or one was chosen ("lang=", or the menu's
    // choice kept from the last run); the check mark goes to "System" only in the first case.
    void SetFollowsSystem(bool follows) { system_ = follows; }
    // The menu's title and its check mark for the window's language.
    void Retranslate(const QString& language);

private:
    std::function<void(const QString&)> switchTo_;
    QMenu* menu_;
    QActionGroup* group_;
    QPointer<QSettings> settings_;
    bool system_ = true;
};
