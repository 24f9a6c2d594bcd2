#pragma once

#include <QString>
#include <stdexcept>

// Every failure a command does not handle itself: carries a text the user can act on.
class PinmarqError : public std::runtime_error {
public:
    explicit PinmarqError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const noexcept { return text_; }

private:
    QString text_;
};
