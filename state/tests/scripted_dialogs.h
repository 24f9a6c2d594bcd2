#pragma once

#include "dialogs.h"
#include "qt_printers.h"

#include <QStringList>
#include <deque>

// Dialogs that answer from a script and keep a log of what was shown: "warning rsDamaged",
// "confirm rsOpenPOI", "error <text>", "open <title>", "save <title> <proposed>".
class TScriptedMessages : public TMessages {
public:
    QStringList log;
    std::deque<bool> answers; // confirmations, in order; Yes when the script runs out

    void Warning(const QString& key) override { log << QStringLiteral("warning ") + key; }
    void WarningText(const QString& text) override { log << QStringLiteral("warning-text ") + text; }
    void InformationText(const QString& text) override { log << QStringLiteral("information-text ") + text; }
    void Information(const QString& key) override { log << QStringLiteral("information ") + key; }
    bool Confirm(const QString& key) override {
        log << QStringLiteral("confirm ") + key;
        if (answers.empty())
            return true;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void ErrorReport(const QString& text) override { log << QStringLiteral("error ") + text; }
    bool GoOn(const QString& text) override { return Confirm(QStringLiteral("goon ") + text); }
    SaveAnswer saveAnswer = SaveAnswer::Cancel;
    SaveAnswer AskToSave(const QString& text) override {
        log << QStringLiteral("ask ") + text;
        return saveAnswer;
    }
    QStringList take() { return std::exchange(log, {}); }
};

class TScriptedFiles : public TFileChooser {
public:
    QStringList log;
    std::deque<QString> answers; // chosen files, in order; cancelled when the script runs out
    // Several files chosen at once, for the open dialogs that take several; while there are none,
    // those dialogs answer one file from `answers`.
    std::deque<QStringList> severalAnswers;
    TFileDialogSpec lastSpec;

    QString OpenFile(const TFileDialogSpec& spec) override {
        log << QStringLiteral("open ") + spec.title;
        return next(spec);
    }
    QStringList OpenFiles(const TFileDialogSpec& spec) override {
        if (severalAnswers.empty())
            return TFileChooser::OpenFiles(spec);
        log << QStringLiteral("open ") + spec.title;
        lastSpec = spec;
        QStringList files = severalAnswers.front();
        severalAnswers.pop_front();
        return files;
    }
    QString SaveFile(const TFileDialogSpec& spec, const QString& proposed) override {
        log << QStringLiteral("save ") + spec.title + u' ' + proposed;
        return next(spec);
    }

private:
    QString next(const TFileDialogSpec& spec) {
        lastSpec = spec;
        if (answers.empty())
            return {};
        QString file = answers.front();
        answers.pop_front();
        return file;
    }
};
