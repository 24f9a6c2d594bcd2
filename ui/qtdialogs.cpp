#include "qtdialogs.h"

#include "langstore.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QDir>

namespace {

const QString caption = QStringLiteral("Pinmarq");

// The stored default extension may carry a "*" or "." before it; QFileDialog wants the bare suffix.
QString bareSuffix(const QString& suffix) {
    QString s = suffix;
    while (s.startsWith(u'*') || s.startsWith(u'.'))
        s.remove(0, 1);
    return s;
}

// The chosen files; one where the dialog takes one.
QStringList choose(QFileDialog& dialog, const TFileDialogSpec& spec) {
    dialog.setWindowTitle(spec.title);
    dialog.setNameFilters(QtNameFilters(spec.filter).split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(bareSuffix(spec.defaultSuffix));
    // A name typed without an extension takes the one of the file type chosen; a typed one decides.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        if (const QString suffix = SuffixOfNameFilter(filter); !suffix.isEmpty())
            dialog.setDefaultSuffix(suffix);
    });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace

QString SuffixOfNameFilter(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    if (open < 0 || close < open)
        return {};
    const QStringList masks = filter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
    if (masks.isEmpty())
        return {};
    const QString suffix = bareSuffix(masks.first());
    return suffix.contains(u'*') || suffix.contains(u'?') ? QString() : suffix;
}

void TQtMessages::Warning(const QString& key) {
    QMessageBox::warning(parent_, caption, lang_.Getressource(key));
}

void TQtMessages::WarningText(const QString& text) {
    QMessageBox::warning(parent_, caption, text);
}

void TQtMessages::InformationText(const QString& text) {
    QMessageBox::information(parent_, caption, text);
}

void TQtMessages::Information(const QString& key) {
    QMessageBox::information(parent_, caption, lang_.Getressource(key));
}

bool TQtMessages::Confirm(const QString& key) {
    return QMessageBox::question(parent_, caption, lang_.Getressource(key), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void TQtMessages::ErrorReport(const QString& text) {
    QMessageBox::critical(parent_, caption, text);
}

bool TQtMessages::GoOn(const QString& text) {
    return QMessageBox::warning(parent_, caption, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

TMessages::SaveAnswer TQtMessages::AskToSave(const QString& text) {
    switch (QMessageBox::warning(parent_, caption, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                 QMessageBox::Save)) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

QString TQtFileChooser::OpenFile(const TFileDialogSpec& spec) {
    return open(spec, false).value(0);
}

QStringList TQtFileChooser::OpenFiles(const TFileDialogSpec& spec) {
    return open(spec, true);
}

QStringList TQtFileChooser::open(const TFileDialogSpec& spec, bool several) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Each side's dialog by its own file type.
    const QString key = QStringLiteral("folders/open-") + bareSuffix(spec.defaultSuffix);
    if (settings_) {
        if (const QString folder = settings_->value(key).toString(); !folder.isEmpty() && QDir(folder).exists())
            dialog.setDirectory(folder);
    }
    QStringList files = choose(dialog, spec);
    if (!several && files.size() > 1)
        files.erase(files.begin() + 1, files.end());
    if (settings_ && !files.isEmpty())
        settings_->setValue(key, QFileInfo(files.first()).absolutePath());
    return files;
}

QString TQtFileChooser::SaveFile(const TFileDialogSpec& spec, const QString& proposed) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // QFileDialog asks before an existing file is replaced unless told not to.
    if (!proposed.isEmpty()) {
        const QFileInfo info(proposed);
        if (info.dir().exists())
            dialog.setDirectory(info.dir());
        dialog.selectFile(info.fileName());
    }
    return choose(dialog, spec).value(0);
}
