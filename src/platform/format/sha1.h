#pragma once
#include <QByteArray>
#include <QString>

namespace zv {

// SHA-1 (FIPS 180-4) as 40 lower-case hex digits.
QString sha1Hex(const QByteArray& data);

} // namespace zv
