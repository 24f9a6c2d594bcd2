#pragma once

#include "dialogs.h"

#include <QPointer>
#include <QSettings>
#include <QWidget>

class TLangStore;

// Messages as QMessageBox dialogs over the window, their texts from the translation store.
class TQtMessages : public TMessages {
public:
    TQtMessages(const TLangStore& lang, QWidget* parent) : lang_(lang), parent_(parent) {}
    void Warning(const QString& key) override;
    void WarningText(const QString& text) override;
    void InformationText(const QString& text) override;
    void Information(const QString& key) override;
    bool Confirm(const QString& key) override;
    void ErrorReport(const QString& text) override;
    SaveAnswer AskToSave(const QString& text) override;
    bool GoOn(const QString& text) override;

private:
    const TLangStore& lang_;
    QPointer<QWidget> parent_;
};

// The extension a Qt name filter stands for: "Garmin POI (.gpx) (*.gpx)" gives "gpx"; empty for a
// filter of any name ("*").
QString SuffixOfNameFilter(const QString& filter);

// File choosers as QFileDialog, native where the desktop provides one.
// With settings, each open dialog (the input side's, the POI side's) starts in the folder of the
// last file chosen in it, also after a new start.
class TQtFileChooser : public TFileChooser {
public:
    explicit TQtFileChooser(QWidget* parent) : parent_(parent) {}
    QString OpenFile(const TFileDialogSpec& spec) override;
    QStringList OpenFiles(const TFileDialogSpec& spec) override;
    QString SaveFile(const TFileDialogSpec& spec, const QString& proposed) override;
    void setSettings(QSettings* settings) { settings_ = settings; }

private:
    QStringList open(const TFileDialogSpec& spec, bool several);

    QPointer<QWidget> parent_;
    QPointer<QSettings> settings_;
};
