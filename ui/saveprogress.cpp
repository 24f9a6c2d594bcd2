#include "saveprogress.h"

#include "owntext.h"
#include "writeprogress.h"

#include <QProgressDialog>
#include <memory>

QString SavingText(const QString& language) {
    return TOwnText{u"Die POIs werden gespeichert \u2026", u"Saving the POIs\u2026", u"Enregistrement des POI \u2026"}
        .In(language);
}

QString CancelSavingText(const QString& language) {
    return TOwnText{u"Abbrechen", u"Cancel", u"Annuler"}.In(language);
}

std::function<void(int written, int total)> SaveProgressDialog(QWidget* window, const QString& language) {
    // Made at the first report, so that a short list costs no dialog at all.
    auto dialog = std::make_shared<std::unique_ptr<QProgressDialog>>();
    return [dialog, window, language](int written, int total) {
        if (!*dialog) {
            auto d = std::make_unique<QProgressDialog>(window);
            d->setObjectName(QStringLiteral("SaveProgress"));
            d->setWindowTitle(QStringLiteral("Pinmarq"));
            d->setLabelText(SavingText(language));
            d->setCancelButtonText(CancelSavingText(language));
            d->setWindowModality(Qt::WindowModal);
            d->setAutoClose(false);
            d->setAutoReset(false);
            d->setMinimumDuration(1000);
            d->setRange(0, total);
            d->setValue(0); // the dialog's clock starts here
            *dialog = std::move(d);
        }
        QProgressDialog& d = **dialog;
        d.setValue(written); // once shown, lets the window paint and Cancel be pressed
        if (d.wasCanceled())
            throw TSaveCancelled();
    };
}
