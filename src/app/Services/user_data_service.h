#pragma once
#include <QCoroTask>
#include <QMap>
#include <QString>

namespace zv::app::services {

// The installation's copy of the signed-in user's display data (name,
// e-mail, picture address) in the preferences store, so the dashboard can
// show them before the cloud answers. Holds nothing in memory.
class UserDataService {
public:
    static UserDataService& instance();

    static const QString kNameKey;  // "cached_user_name"
    static const QString kEmailKey; // "cached_user_email"
    static const QString kPicKey;   // "cached_user_pic"

    // Keys "userName", "userEmail", "profilePicUrl"; never fails.
    QCoro::Task<QMap<QString, QString>> getCachedUserData();
    // Copies the signed-in user's data from the "users" document into the
    // cache (15-second limit on the read); never fails.
    QCoro::Task<void> fetchUserDataFromFirestore();
    QCoro::Task<void> saveUserDataToCache(QString name, QString email, QString pictureUrl);
    // Removes the three keys, no other; never fails.
    QCoro::Task<void> clearCache();

    // How long the document read may take (tests shorten it).
    void setFetchTimeoutMs(int ms) { _timeoutMs = ms; }

private:
    UserDataService() = default;
    int _timeoutMs = 15000;
};

// Every sign-out of this installation goes through here, so the next user
// never sees the last one's cached name, e-mail or picture.
QCoro::Task<void> signOutAndClearCache();

} // namespace zv::app::services
