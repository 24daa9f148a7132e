/*
 * Builds the sign-up and sign-in screens from shared helpers: a white scrolling column, a back
 * arrow, icon-led fields, a password field whose eye button toggles a flag owned by the screen,
 * link buttons, and field maps for the "users" documents. Sign-up validates the three fields,
 * creates the account, stores the display name, writes users/<uid> and replaces itself with the
 * sign-in screen carrying a success message. Sign-in authenticates, creates or updates users/<uid>
 * with this installation's device id, and replaces itself with the home screen. Each coroutine
 * sets a loading flag before its first request and checks the screen's guard after its awaits
 * before touching any widget. Both screens are registered by name so navigators can create them
 * through the registry.
 */
#include "app/Shell/sign_screens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Services/device_id.h"
#include "app/Shell/shell_style.h"
#include "platform/base/log.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/firestore.h"
#include "ui/async.h"
#include "ui/navigator.h"
#include "ui/registry.h"

namespace zv::app::shell {
namespace {
// Paints the screen white and fills it edge to edge with a frameless, resizable scroll area. It
// returns a column on the inner page with `side` pixels left and right, 8 on top, 24 below and 14
// between items. Callers use col->parentWidget() as the parent for the page's widgets.
QVBoxLayout* scrollingColumn(ui::Screen* screen, int side)
{
    screen->setStyleSheet(QStringLiteral("background: white;"));
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(screen);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    scroll->setWidget(page);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(side, 8, side, 24);
    col->setSpacing(14);
    return col;
}

QToolButton* backArrow(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("←"));
    b->setAccessibleName(QStringLiteral("Back"));
    b->setAutoRaise(true);
    b->setStyleSheet(QStringLiteral("QToolButton { font-size: 22px; color: black; border: none; }"));
    return b;
}

// The icon label is fixed at 26 pixels so the fields line up from row to row. The field takes
// stretch 1, and the row is added to col, which then owns it.
QLineEdit* fieldWithIcon(QVBoxLayout* col, const QString& icon, const QString& hint, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    auto* ic = new QLabel(icon, parent);
    ic->setFixedWidth(26);
    row->addWidget(ic);
    auto* f = makeField(hint, parent);
    row->addWidget(f, 1);
    col->addLayout(row);
    return f;
}

// The eye button at the end of a password field: crossed out while hidden.
QToolButton* eyeFor(QLineEdit* field, bool* hidden, QWidget* parent)
{
    auto* eye = new QToolButton(parent);
    eye->setAutoRaise(true);
    // apply reads *hidden on every call. Because hidden points at the owning screen's member, the
    // state lasts between clicks. Its initial value of true starts the field masked.
    auto apply = [field, eye, hidden] {
        field->setEchoMode(*hidden ? QLineEdit::Password : QLineEdit::Normal);
        const QString name = *hidden ? QStringLiteral("Show password") : QStringLiteral("Hide password");
        eye->setText(*hidden ? QStringLiteral("👁̸") : QStringLiteral("👁"));
        eye->setAccessibleName(name);
    };
    // Run once so the echo mode, glyph and accessible name match the starting state before any
    // click.
    apply();
    // The eye is the context object, so this toggle is disconnected when the eye is destroyed.
    QObject::connect(eye, &QToolButton::clicked, eye, [hidden, apply] {
        *hidden = !*hidden;
        apply();
    });
    field->setStyleSheet(field->styleSheet());
    QObject::connect(field, &QLineEdit::textChanged, eye, [] {});
    return eye;
}

// The password field with its lock mark and the eye button.
QLineEdit* passwordField(QVBoxLayout* col, bool* hidden, QToolButton** eye, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    auto* lock = new QLabel(QStringLiteral("🔒"), parent);
    lock->setFixedWidth(26);
    row->addWidget(lock);
    auto* field = makeField(QStringLiteral("Password"), parent);
    row->addWidget(field, 1);
    *eye = eyeFor(field, hidden, parent);
    // The eye also goes back through the out-pointer so the screen can keep it in _eye.
    row->addWidget(*eye);
    col->addLayout(row);
    return field;
}

// The caption is plain and bold joined with no separate styling. For example "Forgot Password?"
// with an empty bold part shows just that text.
QPushButton* linkButton(const QString& plain, const QString& bold, QWidget* parent)
{
    auto* b = new QPushButton(plain + bold, parent);
    b->setAccessibleName(plain + bold);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #0D47A1; font-size: 14px; }"));
    return b;
}

// Body of users/<uid> written at registration. It goes through fields() because the caller is a
// coroutine.
QVariantMap signUpFields(const QString& name, const QString& email, const QString& uid)
{
    return fields({{QStringLiteral("full_name"), name}, {QStringLiteral("email"), email}, {QStringLiteral("uid"), uid}});
}

// Full body for a users document that does not exist yet at sign-in. lastLogin is a server
// timestamp, so the server fills in the time.
QVariantMap newUserFields(const cloud::User& user, const QString& deviceId)
{
    return fields({{QStringLiteral("email"), user.email},
                   {QStringLiteral("full_name"), user.displayName},
                   {QStringLiteral("deviceId"), deviceId},
                   {QStringLiteral("lastLogin"), cloud::FieldValue::serverTimestamp()}});
}

// Partial body for an existing document; the update changes only deviceId and lastLogin.
QVariantMap signInFields(const QString& deviceId)
{
    return fields({{QStringLiteral("deviceId"), deviceId}, {QStringLiteral("lastLogin"), cloud::FieldValue::serverTimestamp()}});
}

// Three known sign-up codes get their own text; any other code, including an empty one, gets the
// generic retry text.
QString signUpErrorText(const QString& code)
{
    if (code == QLatin1String("email-already-in-use")) return QStringLiteral("This email is already registered. Try logging in.");
    if (code == QLatin1String("weak-password")) return QStringLiteral("The password is too weak. Choose a stronger one.");
    if (code == QLatin1String("invalid-email")) return QStringLiteral("The email address is invalid.");
    return QStringLiteral("Sign up failed. Try again.");
}

// A CloudError gives its message, or its code when the message is empty. Any other exception gives
// what() decoded as UTF-8.
QString errorText(const std::exception& e)
{
    if (auto* c = dynamic_cast<const cloud::CloudError*>(&e)) return c->message.isEmpty() ? c->code : c->message;
    return QString::fromUtf8(e.what());
}
} // namespace

// ---------------------------------------------------------------- sign-up

SignUpScreen::SignUpScreen()
{
    auto* col = scrollingColumn(this, 24);
    QWidget* page = col->parentWidget();
    auto* back = backArrow(page);
    col->addWidget(back, 0, Qt::AlignLeft);
    // Back replaces this screen with the welcome screen instead of popping, so it leads there
    // whatever lies beneath. With no navigator, or no screen from the registry, the click does
    // nothing.
    connect(back, &QToolButton::clicked, this, [this] {
        if (auto* n = ui::Navigator::of(this))
            if (auto* s = ui::registry::create(QStringLiteral("WelcomeScreen"))) n->replace(s);
    });
    // The fallback text appears in the box when the animation file cannot be read.
    auto* anim = makeAnimation(QStringLiteral("assets/login.json"), page, QStringLiteral("❌ Failed to load animation"));
    anim->setMinimumHeight(160);
    col->addWidget(anim);
    col->addWidget(makeLabel(QStringLiteral("Register"), 32, QFont::Bold, QColor(kDarkBlue), page));
    col->addWidget(makeLabel(QStringLiteral("Please register to continue."), 15, QFont::Normal, QColor(kBlue), page));
    _name = fieldWithIcon(col, QStringLiteral("👤"), QStringLiteral("Full name"), page);
    _email = fieldWithIcon(col, QStringLiteral("✉"), QStringLiteral("Email address"), page);
    _email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // _hidden and _eye are passed by address, so the eye toggle's state and the button itself stay
    // with the screen.
    _password = passwordField(col, &_hidden, &_eye, page);
    _register = makePrimaryButton(QStringLiteral("Register"), page);
    col->addWidget(_register, 0, Qt::AlignHCenter);
    // The click starts _signUp without awaiting it; the _loading check at its top stops a second
    // run while one is in flight.
    connect(_register, &QPushButton::clicked, this, [this] { ui::fireAndForget(_signUp()); });
    auto* login = linkButton(QStringLiteral("Already have an account? "), QStringLiteral("Log in"), page);
    col->addWidget(login, 0, Qt::AlignHCenter);
    // Log in pushes the sign-in screen on top, unlike the back arrow, which replaces.
    connect(login, &QPushButton::clicked, this, [this] {
        if (auto* n = ui::Navigator::of(this))
            if (auto* s = ui::registry::create(QStringLiteral("SignInScreen"))) n->push(s);
    });
    col->addStretch(1);
}

// The only place _loading changes. The disabled button and the flag both keep a second request
// from starting.
void SignUpScreen::_setLoading(bool on)
{
    _loading = on;
    _register->setEnabled(!on);
    // The text gives way to a progress mark while the request runs.
    _register->setText(on ? QStringLiteral("…") : QStringLiteral("Register"));
}

QCoro::Task<void> SignUpScreen::_signUp()
{
    // A click while a request is running ends here.
    if (_loading) co_return;
    // Taken before the first co_await. The screen can be destroyed while a request runs, so the
    // guard is tested again after the awaits.
    auto guard = this->guard();
    const QString name = _name->text().trimmed();
    const QString email = _email->text().trimmed();
    const QString password = _password->text().trimmed();
    // All three values are trimmed, so a field holding only spaces counts as empty.
    if (name.isEmpty() || email.isEmpty() || password.isEmpty()) {
        showMessage(QStringLiteral("All fields are required."));
        co_return;
    }
    _setLoading(true);
    QString message;
    bool done = false;
    // Records that the account exists, so any later failure is reported as unexpected rather than
    // mapped to a sign-up code.
    bool created = false;
    try {
        auto& auth = cloud::Auth::instance();
        const cloud::User user = co_await auth.createUserWithEmailAndPassword(email, password);
        created = true;
        // The name also goes on the account, so it survives a failed
        // document write and the first sign-in can still use it.
        try {
            co_await auth.updateDisplayName(name);
        } catch (const std::exception& e) {
            zlog(QStringLiteral("⚠️ Could not store the display name: ") + errorText(e));
        }
        // The profile document is keyed by the new account's uid in "users".
        const cloud::DocumentReference ref = cloud::Firestore::instance().collection(QStringLiteral("users")).doc(user.uid);
        const QVariantMap data = signUpFields(name, email, user.uid);
        co_await ref.set(data);
        // Set only after the document write succeeds; a failure in the write leaves it false.
        done = true;
    } catch (const cloud::CloudError& e) {
        // A failed write of the document is not an authentication error.
        message = created ? QStringLiteral("An unexpected error occurred.")
                          : signUpErrorText(e.code);
    } catch (...) {
        // Any exception that is not a CloudError ends up here.
        message = QStringLiteral("An unexpected error occurred.");
    }
    // If the screen is gone, return without touching widgets.
    if (!guard) co_return;
    if (done) {
        if (auto* n = ui::Navigator::of(this))
            if (auto* s = qobject_cast<ui::Screen*>(ui::registry::create(QStringLiteral("SignInScreen")))) {
                n->replace(s);
                // The message stays readable on the screen that takes over.
                s->showMessage(QStringLiteral("Account created successfully!"));
                // Returns before _setLoading(false) because this screen has already been replaced.
                co_return;
            }
    } else {
        showMessage(message);
    }
    _setLoading(false);
}

// ---------------------------------------------------------------- sign-in

SignInScreen::SignInScreen()
{
    // Same layout as sign-up, with 30-pixel side margins.
    auto* col = scrollingColumn(this, 30);
    QWidget* page = col->parentWidget();
    auto* back = backArrow(page);
    col->addWidget(back, 0, Qt::AlignLeft);
    // Back replaces this screen with sign-up, so sign-in and sign-up swap places rather than
    // stacking up.
    connect(back, &QToolButton::clicked, this, [this] {
        if (auto* n = ui::Navigator::of(this))
            if (auto* s = ui::registry::create(QStringLiteral("SignUpScreen"))) n->replace(s);
    });
    // No fallback is given, so an unreadable file shows empty fallback text.
    auto* anim = makeAnimation(QStringLiteral("assets/signin.json"), page);
    anim->setFixedHeight(200);
    col->addWidget(anim);
    col->addWidget(makeLabel(QStringLiteral("Login"), 32, QFont::Bold, QColor(kDarkBlue), page));
    col->addWidget(makeLabel(QStringLiteral("Please sign in to continue."), 16, QFont::Normal, QColor(kBlue), page));
    _email = fieldWithIcon(col, QStringLiteral("✉"), QStringLiteral("Email address"), page);
    _password = passwordField(col, &_hidden, &_eye, page);
    auto* forgot = linkButton(QStringLiteral("Forgot Password?"), QString(), page);
    col->addWidget(forgot, 0, Qt::AlignRight);
    // Reset has no loading flag, so each click sends another request.
    connect(forgot, &QPushButton::clicked, this, [this] { ui::fireAndForget(resetPassword()); });
    _login = makePrimaryButton(QStringLiteral("Login"), page);
    col->addWidget(_login, 0, Qt::AlignHCenter);
    connect(_login, &QPushButton::clicked, this, [this] { ui::fireAndForget(signIn()); });
    // Enter in the password field acts as a click on Login.
    connect(_password, &QLineEdit::returnPressed, _login, &QPushButton::click);
    auto* reg = linkButton(QStringLiteral("Don't have an account? "), QStringLiteral("Register"), page);
    col->addWidget(reg, 0, Qt::AlignHCenter);
    connect(reg, &QPushButton::clicked, this, [this] {
        if (auto* n = ui::Navigator::of(this))
            if (auto* s = ui::registry::create(QStringLiteral("SignUpScreen"))) n->push(s);
    });
    col->addStretch(1);
}

void SignInScreen::_setLoading(bool on)
{
    _loading = on;
    _login->setEnabled(!on);
    _login->setText(on ? QStringLiteral("…") : QStringLiteral("Login"));
}

// Known codes are checked first. For an unknown code the server's message is used when it is
// present, otherwise the code itself: for example "operation-not-allowed" with no message gives
// "Sign-in failed (operation-not-allowed).".
QString SignInScreen::_authErrorMessage(const QString& code, const QString& message)
{
    if (code == QLatin1String("invalid-email")) return QStringLiteral("That email address looks invalid.");
    if (code == QLatin1String("user-not-found") || code == QLatin1String("wrong-password") ||
        code == QLatin1String("invalid-credential"))
        return QStringLiteral("Incorrect email or password.");
    if (code == QLatin1String("user-disabled")) return QStringLiteral("This account has been disabled.");
    if (code == QLatin1String("too-many-requests"))
        return QStringLiteral("Too many attempts. Please wait a moment and try again.");
    if (code == QLatin1String("network-request-failed"))
        return QStringLiteral("Network problem. Check your internet connection.");
    if (!message.isEmpty()) return message;
    return QStringLiteral("Sign-in failed (") + code + QStringLiteral(").");
}

// Wraps the synchronous installation id in a task so callers can await it.
QCoro::Task<QString> SignInScreen::getDeviceId() { co_return services::installationDeviceId(); }

// Reads users/<uid>. If it is missing, the full document is written; if it exists, only deviceId
// and lastLogin are updated, leaving name and email as they are. Failures propagate as exceptions.
// The method is static and touches no widget, so it needs no guard.
QCoro::Task<bool> SignInScreen::validateAndSaveUser(cloud::User user)
{
    const QString deviceId = co_await getDeviceId();
    auto ref = cloud::Firestore::instance().collection(QStringLiteral("users")).doc(user.uid);
    const auto doc = co_await ref.get();
    if (!doc.exists()) {
        const QVariantMap data = newUserFields(user, deviceId);
        co_await ref.set(data);
        zlog(QStringLiteral("✅ New user created with device ID: ") + deviceId);
    } else {
        const QVariantMap data = signInFields(deviceId);
        co_await ref.update(data);
        zlog(QStringLiteral("✅ Device ID updated to: ") + deviceId);
    }
    co_return true;
}

QCoro::Task<void> SignInScreen::signIn()
{
    // Same re-entry block as sign-up.
    if (_loading) co_return;
    auto guard = this->guard();
    const QString email = _email->text().trimmed();
    const QString password = _password->text().trimmed();
    if (email.isEmpty() || password.isEmpty()) {
        showMessage(QStringLiteral("Please enter email and password"));
        co_return;
    }
    _setLoading(true);
    QString message;
    // Stays empty when sign-in throws, which sends control to the error path below.
    std::optional<cloud::User> user;
    try {
        user = co_await cloud::Auth::instance().signInWithEmailAndPassword(email, password);
    } catch (const cloud::CloudError& e) {
        zlog(QStringLiteral("❌ Login FirebaseAuthException -> code: ") + e.code + QStringLiteral(" | message: ") +
             e.message);
        message = _authErrorMessage(e.code, e.message);
    } catch (const std::exception& e) {
        zlog(QStringLiteral("❌ Login unexpected error -> ") + QString::fromUtf8(e.what()) + QStringLiteral("\n"));
        message = QStringLiteral("Couldn't sign in. Please try again.");
    }
    // A user with an empty uid is treated as a failure. In that case message is empty, so nothing
    // is shown and the button is simply re-enabled.
    if (user && !user->uid.isEmpty()) {
        try {
            // A failed profile update is only logged; the user still goes on to the home screen.
            co_await validateAndSaveUser(*user);
        } catch (const std::exception& e) {
            zlog(QStringLiteral("⚠️ Post-login update failed (continuing anyway): ") + errorText(e));
        }
        if (!guard) co_return;
        if (auto* n = ui::Navigator::of(this))
            if (auto* s = ui::registry::create(QStringLiteral("HomeScreen"))) {
                n->replace(s);
                co_return;
            }
    }
    // Reached on failure, or when no navigator or home screen is available. An empty message shows
    // nothing.
    if (!guard) co_return;
    if (!message.isEmpty()) showMessage(message);
    _setLoading(false);
}

QCoro::Task<void> SignInScreen::resetPassword()
{
    // Reset only reads the email field; the password is not needed.
    auto guard = this->guard();
    const QString email = _email->text().trimmed();
    if (email.isEmpty()) {
        showMessage(QStringLiteral("Enter your email to reset password"));
        co_return;
    }
    QString text;
    try {
        co_await cloud::Auth::instance().sendPasswordResetEmail(email);
        text = QStringLiteral("Password reset email sent!");
    } catch (const std::exception& e) {
        // The error text is either the cloud message, the cloud code, or what().
        text = QStringLiteral("Error: ") + errorText(e);
    }
    // The result is shown only while the screen still exists.
    if (guard) showMessage(text);
}

// Registration lets registry::create build these screens by class name, as the navigation code
// above does.
ZV_REGISTER_SCREEN(SignUpScreen);
ZV_REGISTER_SCREEN(SignInScreen);

} // namespace zv::app::shell
