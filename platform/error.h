#pragma once
// The program's one error type. Handlers raise it (or any std::exception); the
// central error display in app/ shows what() in a message box and the program
// goes on.
#include <QString>
#include <stdexcept>

namespace quiltmark {

class QuiltError : public std::runtime_error {
public:
    explicit QuiltError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) { }
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace quiltmark
