#include "platform/format/date_format.h"
#include "platform/format/sha1.h"

#include <QCryptographicHash>

namespace zv {
QString formatDate(const QDateTime& dt, const QString& pattern) { return {}; }
QString formatDate(const QDate& d, const QString& pattern) { return {}; }
QString localDateKey(const QDate& d) { return {}; }
QString shortTime(const QTime& t, bool twentyFourHour) { return {}; }
QString sha1Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}
} // namespace zv
