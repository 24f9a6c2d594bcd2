#include "showcoordinates.h"

#include "checklist.h"
#include "langstore.h"
#include "owntext.h"

#include <QAction>
#include <QMenu>

namespace {

const QString settingKey = QStringLiteral("view/showCoordinates");

} // namespace

QString ShowCoordinatesText(const QString& language) {
    return TOwnText{u"K&oordinaten zeigen", u"Show &coordinates", u"Afficher les c&oordonn\u00E9es"}.In(language);
}

TShowCoordinates::TShowCoordinates(QMenu* view, std::vector<TCheckList*> lists, std::function<void()> shown)
    : QObject(view), action_(view->addAction(ShowCoordinatesText(QStringLiteral("en")))),
      lists_(std::move(lists)), shown_(std::move(shown)) {
    action_->setObjectName(QStringLiteral("aShowCoordinates"));
    action_->setCheckable(true);
    ExcludeFromTranslation(action_); // its texts are kept apart from the tables
    connect(action_, &QAction::toggled, this, [this](bool on) {
        if (settings_)
            settings_->setValue(settingKey, on);
        show(on);
    });
}

void TShowCoordinates::UseSettings(QSettings* settings) {
    settings_ = settings;
    if (settings_)
        action_->setChecked(settings_->value(settingKey, false).toBool());
}

void TShowCoordinates::Retranslate(const QString& language) {
    action_->setText(ShowCoordinatesText(language));
}

void TShowCoordinates::show(bool on) {
    for (TCheckList* list : lists_)
        list->setShowCoordinates(on);
    if (shown_)
        shown_();
}
