#pragma once
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace zv::cloud {

struct User {
    QString uid, email, displayName;
    bool operator==(const User&) const = default;
};

// The signed-in user of this installation. The session is kept under
// config().installDir and survives a restart.
class Auth : public QObject {
    Q_OBJECT
public:
    static Auth& instance();

    std::optional<User> currentUser() const;
    // False until the first state was delivered (asynchronously after init).
    bool stateKnown() const;

    QCoro::Task<User> createUserWithEmailAndPassword(QString email, QString password);
    QCoro::Task<User> signInWithEmailAndPassword(QString email, QString password);
    QCoro::Task<void> signOut();
    // Writes the reset mail to the store's outbox; "user-not-found" for an
    // unknown address, "invalid-email" for a malformed one.
    QCoro::Task<void> sendPasswordResetEmail(QString email);
    // Deletes the account and its own documents and objects, then signs out.
    QCoro::Task<void> deleteCurrentUser();
    QCoro::Task<void> updateDisplayName(QString name);
    // The signed ID token; a fresh one when the cached one is near expiry or
    // forceRefresh. Empty when signed out.
    QCoro::Task<QString> idToken(bool forceRefresh = false);

    Q_SIGNAL void authStateChanged(); // first state, then each sign-in/out

    // Used by the backend when it (re)opens or closes.
    void resetState(std::optional<User> user, bool known);
    void setCurrentUserFromBackend(std::optional<User> user);

private:
    Auth() = default;
    std::optional<User> _user;
    bool _known = false;
    QString _token;
    qint64 _tokenExpiry = 0;
    quint64 _generation = 0;
};

} // namespace zv::cloud
