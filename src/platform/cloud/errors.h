#pragma once
#include <QString>
#include <stdexcept>

namespace zv::cloud {

// The error every failing cloud task throws. `code` is the platform's code
// ("not-found", "wrong-password", ...); `message` is a readable sentence.
struct CloudError : std::runtime_error {
    CloudError(const QString& code, const QString& message);
    QString code;
    QString message;
};

} // namespace zv::cloud
