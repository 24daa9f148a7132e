#pragma once
#include <QCoroTask>

#include "ui/screen.h"

class QLabel;

namespace zv::app::shell {

class Avatar;

// The user's picture, name and e-mail, and the account deletion.
class ProfileScreen1 : public ui::Screen {
    Q_OBJECT
public:
    ProfileScreen1();
    QString fullName() const { return _fullName; }
    QString email() const { return _email; }
    QString pictureUrl() const { return _picture; }

    QCoro::Task<void> _loadProfileData();
    QCoro::Task<void> _deleteAccount();

    // Removes the user's cloud data: the "users" document with its
    // subcollections, the "UserBookmarks" document and the profile picture.
    static QCoro::Task<void> deleteUserData(QString uid);
    static const QStringList& userSubcollections();

private:
    void _apply();
    QString _fullName = QStringLiteral("User");
    QString _email;
    QString _picture;
    Avatar* _avatar = nullptr;
    QLabel* _name = nullptr;
    QLabel* _mail = nullptr;
};

// Fixed texts about the product, its maker, contacts and legal pages.
class AboutUsScreen : public ui::Screen {
    Q_OBJECT
public:
    AboutUsScreen();
    // Splits a feature label at its first space: the emoji, then the title.
    static QPair<QString, QString> splitFeatureLabel(const QString& label);
    static QCoro::Task<void> openLink(QString url);
};

} // namespace zv::app::shell
