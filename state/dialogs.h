#pragma once

#include <QString>
#include <QStringList>

// What a file dialog is asked to show. `filter` is the stored form, pairs of description and masks
// separated by "|" with ";" between masks (see QtNameFilters).
struct TFileDialogSpec {
    QString title;
    QString filter;
    QString defaultSuffix; // as stored, possibly with a leading "*" or "."
};

// File choosers behind the commands; the window uses QFileDialog, tests script the answers.
class TFileChooser {
public:
    virtual ~TFileChooser() = default;
    // The chosen existing file, or empty when the user cancelled.
    virtual QString OpenFile(const TFileDialogSpec& spec) = 0;
    // The chosen existing files in the order the dialog gives them, or none when the user
    // cancelled. A chooser that picks one file at a time gives that one.
    virtual QStringList OpenFiles(const TFileDialogSpec& spec) {
        const QString file = OpenFile(spec);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
    // The chosen target, proposing `proposed`; empty when the user cancelled. Asks before an
    // existing file is replaced.
    virtual QString SaveFile(const TFileDialogSpec& spec, const QString& proposed) = 0;
};

// Modal messages by message key ("rsOpenPOI"); the text is the key's value in the current language.
class TMessages {
public:
    virtual ~TMessages() = default;
    virtual void Warning(const QString& key) = 0;
    // A warning of our own whose text is given, such as a save that could not keep a file's group.
    virtual void WarningText(const QString& text) = 0;
    virtual void Information(const QString& key) = 0;
    // Information of our own whose text is given, such as where a file sent to a device went; shown
    // like a warning where nothing better is at hand.
    virtual void InformationText(const QString& text) { WarningText(text); }
    // Yes and No, Yes the default; true only when Yes closed the dialog.
    virtual bool Confirm(const QString& key) = 0;
    // The general error report: an error that ended a command, with its text (file and cause).
    virtual void ErrorReport(const QString& text) = 0;

    // A warning with a text of its own, answered by going on or cancelling; true to go on.
    virtual bool GoOn(const QString& text) = 0;

    enum class SaveAnswer { Save, Discard, Cancel };
    // Whether to save changes before they are lost: Save, Discard and Cancel.
    virtual SaveAnswer AskToSave(const QString& text) = 0;
};

// Qt name filters for a stored filter: "TomTom POI (.ov2)|*.ov2" gives "TomTom POI (.ov2) (*.ov2)".
// Blanks around a mask are dropped.
QString QtNameFilters(const QString& filter);
// The masks of a stored filter, in order, without blanks.
QStringList FilterMasks(const QString& filter);
