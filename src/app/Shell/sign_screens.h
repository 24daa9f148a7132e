#pragma once
#include <QCoroTask>
#include <QString>

#include "ui/screen.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace zv::cloud { struct User; }

namespace zv::app::shell {

// Registers an account with full name, e-mail and password, writes its
// "users" document and hands over to the sign-in screen.
class SignUpScreen : public ui::Screen {
    Q_OBJECT
public:
    SignUpScreen();
    QCoro::Task<void> _signUp();

private:
    void _setLoading(bool on);
    QLineEdit* _name = nullptr;
    QLineEdit* _email = nullptr;
    QLineEdit* _password = nullptr;
    QToolButton* _eye = nullptr;
    QPushButton* _register = nullptr;
    bool _loading = false;
    bool _hidden = true;
};

// Signs a registered user in, records this installation in the "users"
// document and opens the dashboard; also sends the password-reset mail.
class SignInScreen : public ui::Screen {
    Q_OBJECT
public:
    SignInScreen();
    QCoro::Task<void> signIn();
    QCoro::Task<void> resetPassword();
    static QCoro::Task<bool> validateAndSaveUser(zv::cloud::User user);
    static QCoro::Task<QString> getDeviceId();
    static QString _authErrorMessage(const QString& code, const QString& message);

private:
    void _setLoading(bool on);
    QLineEdit* _email = nullptr;
    QLineEdit* _password = nullptr;
    QToolButton* _eye = nullptr;
    QPushButton* _login = nullptr;
    bool _loading = false;
    bool _hidden = true;
};

} // namespace zv::app::shell
