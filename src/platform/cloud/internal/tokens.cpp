/*
 * Issues and checks signed session tokens in JWT form: a base64url header, payload and HMAC-SHA256
 * signature, joined by dots. The signing key is 32 random bytes kept in token.key in the store
 * directory and shared by every process on that store. The first process to create the file with
 * O_EXCL writes the key, and the others read it. All expiry checks go through now(), which tests
 * can redirect with setClock(). sha256Hex is a separate digest helper.
 */
#include "platform/cloud/internal/tokens.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include "platform/cloud/errors.h"

namespace zv::cloud::detail {
namespace {
// Guards gClock, because now() can be called from both the worker and the interface thread while a
// test swaps the clock.
QMutex gClockMutex;
std::function<QDateTime()> gClock;

// JWT segments use the URL-safe alphabet without '=' padding.
QByteArray b64(const QByteArray& b) { return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals); }

QByteArray mac(const QByteArray& key, const QByteArray& msg)
{
    QByteArray out(crypto_auth_hmacsha256_BYTES, '\0');
    crypto_auth_hmacsha256_state st;
    crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()));
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(msg.constData()), quint64(msg.size()));
    crypto_auth_hmacsha256_final(&st, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}
} // namespace

QDateTime now()
{
    QMutexLocker l(&gClockMutex);
    // The result is forced to UTC, so a test clock in local time still yields the right epoch
    // seconds.
    return gClock ? gClock().toUTC() : QDateTime::currentDateTimeUtc();
}

void setClock(std::function<QDateTime()> clock)
{
    QMutexLocker l(&gClockMutex);
    gClock = std::move(clock);
}

QByteArray loadOrCreateKey(const QString& storeDir)
{
    const QByteArray file = QFile::encodeName(QDir(storeDir).filePath(QStringLiteral("token.key")));
    for (int attempt = 0; attempt < 50; ++attempt) {
        int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            // Reading up to 64 bytes, not 32, is what exposes a file longer than 32 bytes: it
            // reads more than 32 and is reported as damaged. The same applies to a short read or a
            // read error.
            QByteArray key(64, '\0');
            const ssize_t n = ::read(fd, key.data(), size_t(key.size()));
            ::close(fd);
            if (n == 32) return key.left(32);
            // The file exists but is still empty while its creator has not written yet. Sleeping
            // 20 ms on each of up to 50 attempts allows about one second for the write.
            if (n == 0) { // another process is creating it
                ::usleep(20000);
                continue;
            }
            throw CloudError(QStringLiteral("data-loss"), QStringLiteral("The token key of the store is damaged"));
        }
        fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Another process created the file between the read attempt and this open, so loop
            // back and read its key.
            if (errno == EEXIST) continue;
            throw CloudError(QStringLiteral("unavailable"), QStringLiteral("Cannot create the token key of the store"));
        }
        QByteArray key(32, '\0');
        randombytes_buf(key.data(), 32);
        // fsync before returning, so other processes never see a key that might not survive on
        // disk.
        const bool ok = ::write(fd, key.constData(), 32) == 32 && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) throw CloudError(QStringLiteral("unavailable"), QStringLiteral("Cannot write the token key of the store"));
        return key;
    }
    throw CloudError(QStringLiteral("unavailable"), QStringLiteral("The token key of the store cannot be read"));
}

QString signToken(const QByteArray& key, const QString& uid, const QString& email, const QString& audience)
{
    const qint64 iat = now().toSecsSinceEpoch();
    const QByteArray header = b64(R"({"alg":"HS256","typ":"JWT"})");
    QJsonObject p{{QStringLiteral("sub"), uid}, {QStringLiteral("email"), email},
                  {QStringLiteral("aud"), audience}, {QStringLiteral("iat"), iat},
                  {QStringLiteral("exp"), iat + kTokenLifetimeSecs}};
    const QByteArray payload = b64(QJsonDocument(p).toJson(QJsonDocument::Compact));
    const QByteArray signingInput = header + '.' + payload;
    return QString::fromLatin1(signingInput + '.' + b64(mac(key, signingInput)));
}

std::optional<TokenClaims> verifyToken(const QByteArray& key, const QString& token, QString* why)
{
    auto bad = [why](const char* w) -> std::optional<TokenClaims> {
        if (why) *why = QString::fromLatin1(w);
        return std::nullopt;
    };
    // Oversized input is rejected before any splitting or decoding work is done.
    if (token.size() > 4096) return bad("token too long");
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3) return bad("malformed token");
    const QByteArray sig = QByteArray::fromBase64(parts[2], QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const QByteArray expected = mac(key, parts[0] + '.' + parts[1]);
    // The length check must come first because sodium_memcmp compares a fixed length. The
    // comparison itself takes the same time whether or not the bytes match.
    if (sig.size() != expected.size() || sodium_memcmp(sig.constData(), expected.constData(), size_t(sig.size())) != 0)
        return bad("bad signature");
    // The payload is only parsed after the signature matches, so its claims come from a token this
    // store's key signed.
    const QJsonObject p = QJsonDocument::fromJson(
        QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)).object();
    TokenClaims c;
    c.uid = p.value(QStringLiteral("sub")).toString();
    c.email = p.value(QStringLiteral("email")).toString();
    // JSON numbers arrive as doubles. A missing field reads as 0, so a token without exp fails the
    // expiry check below.
    c.issuedAt = qint64(p.value(QStringLiteral("iat")).toDouble());
    c.expiresAt = qint64(p.value(QStringLiteral("exp")).toDouble());
    if (c.uid.isEmpty()) return bad("no subject");
    const qint64 t = now().toSecsSinceEpoch();
    // With t = 1000 and exp = 1000 the token is already expired, because expiry is inclusive. An
    // iat up to 300 s ahead of t is still accepted to tolerate clock skew.
    if (t >= c.expiresAt) return bad("expired");
    if (c.issuedAt > t + 300) return bad("issued in the future");
    return c;
}

QString sha256Hex(const QByteArray& data)
{
    unsigned char out[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(out, reinterpret_cast<const unsigned char*>(data.constData()), quint64(data.size()));
    // Produces 64 lowercase hex characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex());
}

} // namespace zv::cloud::detail
