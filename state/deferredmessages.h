#pragma once

#include "dialogs.h"

#include <functional>
#include <vector>

// Messages kept to be shown later, in their order: what a reading beside the window has to say
// waits until the window's thread takes its result. Only messages that ask nothing can wait; a
// question is answered No (Cancel) at once.
class TDeferredMessages : public TMessages {
public:
    void Warning(const QString& key) override {
        kept_.push_back([key](TMessages& m) { m.Warning(key); });
    }
    void WarningText(const QString& text) override {
        kept_.push_back([text](TMessages& m) { m.WarningText(text); });
    }
    void Information(const QString& key) override {
        kept_.push_back([key](TMessages& m) { m.Information(key); });
    }
    void InformationText(const QString& text) override {
        kept_.push_back([text](TMessages& m) { m.InformationText(text); });
    }
    void ErrorReport(const QString& text) override {
        kept_.push_back([text](TMessages& m) { m.ErrorReport(text); });
    }
    bool Confirm(const QString&) override { return false; }
    bool GoOn(const QString&) override { return false; }
    SaveAnswer AskToSave(const QString&) override { return SaveAnswer::Cancel; }

    // Shows them all through `messages`, in the order they came.
    void ShowIn(TMessages& messages) const {
        for (const auto& show : kept_)
            show(messages);
    }

private:
    std::vector<std::function<void(TMessages&)>> kept_;
};
