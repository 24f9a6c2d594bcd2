#include "qtdialogs.h"

#include "langstore.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QMessageBox>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace {

const QString caption = QStringLiteral("Pinmarq");

// The stored default extension may carry a "*" or "." before it; QFileDialog wants the bare suffix.
QString bareSuffix(const QString& suffix) {
    QString s = suffix;
    while (s.startsWith(u'*') || s.startsWith(u'.'))
        s.remove(0, 1);
    return s;
}

// Qt's own dialog opens too narrow (`choose` gives it room), its size, type and date columns cut their texts
// ("562...tes") and its places their names ("Ordinat..."). Once its widgets exist, the columns are
// fitted to each folder as it is read and the places to their names, as a person would drag them:
// the widths Qt keeps for the next time stay plain widths. A native dialog has none of these.
void fitQtFileDialog(QFileDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (list && files) {
        const auto fit = [list] {
            for (int column = 1; column < list->header()->count(); ++column)
                list->resizeColumnToContents(column);
        };
        QObject::connect(files, &QFileSystemModel::directoryLoaded, list, fit);
        fit();
    }
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!places || !splitter || splitter->count() < 2)
        return;
    int widest = 0; // an item's icon, name and margins
    for (int row = 0; row < places->model()->rowCount(); ++row)
        widest = std::max(widest, places->sizeHintForIndex(places->model()->index(row, 0)).width());
    const int wanted = widest + places->width() - places->viewport()->width() + 4;
    QList<int> sizes = splitter->sizes();
    if (sizes[0] < wanted && sizes[1] > wanted) {
        sizes[1] -= wanted - sizes[0];
        sizes[0] = wanted;
        splitter->setSizes(sizes);
    }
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
    // Room for Qt's own dialog; a native one sizes itself.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(860, 500)));
    QTimer::singleShot(0, &dialog, [&dialog] { fitQtFileDialog(dialog); });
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
