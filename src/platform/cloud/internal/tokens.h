#pragma once
// Signed ID tokens (HMAC-SHA256 over a JWT-shaped header.payload) and the
// clock they are checked against.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace zv::cloud::detail {

constexpr qint64 kTokenLifetimeSecs = 3600;

QDateTime now();
void setClock(std::function<QDateTime()> clock); // empty: the system clock

// Reads the store's signing key, creating it (mode 0600) on first use.
QByteArray loadOrCreateKey(const QString& storeDir);

struct TokenClaims {
    QString uid, email;
    qint64 issuedAt = 0, expiresAt = 0;
};
QString signToken(const QByteArray& key, const QString& uid, const QString& email, const QString& audience);
// nullopt for a malformed, forged or expired token.
std::optional<TokenClaims> verifyToken(const QByteArray& key, const QString& token, QString* why = nullptr);

QString sha256Hex(const QByteArray& data);

} // namespace zv::cloud::detail
