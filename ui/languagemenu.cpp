#include "languagemenu.h"

#include "langstore.h"
#include "owntext.h"
#include "widgetnames.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSettings>

namespace {

struct Choice {
    const char* name;
    const char* code; // empty: the system's language
    const char* text; // each language by its own name
};
const Choice choices[] = {{"aLanguageDe", "de", "Deutsch"},
                          {"aLanguageEn", "en", "English"},
                          {"aLanguageFr", "fr", "Français"},
                          {"aLanguageSystem", "", "System"}};

QString menuTitle(const QString& language) {
    return TOwnText{u"&Sprache", u"&Language", u"&Langue"}.In(language);
}

QString systemText(const QString& language) {
    return TOwnText{u"Sprache des Systems", u"System language", u"Langue du système"}.In(language);
}

} // namespace

TLanguageMenu::TLanguageMenu(QMenu* menu, std::function<void(const QString& code)> switchTo)
    : QObject(menu), switchTo_(std::move(switchTo)), menu_(menu), group_(new QActionGroup(this)) {
    Named(menu_, "mLanguage");
    menu_->menuAction()->setObjectName(QStringLiteral("mLanguageAction"));
    ExcludeFromTranslation(menu_->menuAction());
    for (const Choice& c : choices) {
        QAction* a = menu_->addAction(QString::fromUtf8(c.text));
        a->setObjectName(QLatin1StringView(c.name));
        a->setCheckable(true);
        a->setData(QString::fromLatin1(c.code));
        group_->addAction(a);
        ExcludeFromTranslation(a);
        connect(a, &QAction::triggered, this, [this, a] {
            const QString code = a->data().toString();
            system_ = code.isEmpty();
            if (settings_)
                settings_->setValue(QStringLiteral("language"), code);
            switchTo_(code);
        });
    }
}

void TLanguageMenu::Retranslate(const QString& language) {
    menu_->setTitle(menuTitle(language));
    for (QAction* a : group_->actions()) {
        const QString code = a->data().toString();
        if (code.isEmpty())
            a->setText(systemText(language));
        a->setChecked(system_ ? code.isEmpty() : code == language);
    }
}
