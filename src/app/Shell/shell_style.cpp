/*
 * Provides shared building blocks for the shell screens: styled labels, buttons and text fields, a
 * round avatar that loads its picture over HTTP, a looping animation view, and the check for
 * whether a screen is still on display. ShownGuard wraps that check so a coroutine can test, after
 * each await, whether it may still touch its screen. A screen counts as shown when it is mounted
 * itself, or when it is the current view of a mounted AuthWrapper that is its parent.
 */
#include "app/Shell/shell_style.h"

#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "app/Shell/auth_wrapper.h"
#include "platform/http/http_client.h"
#include "ui/async.h"
#include "ui/lottie_view.h"
#include "ui/screen.h"

namespace zv::app::shell {

bool isShown(const ui::Screen* s)
{
    if (!s) return false;
    if (s->isMounted()) return true;
    auto* w = qobject_cast<const AuthWrapper*>(s->parentWidget());
    return w && w->isMounted() && w->view() == s;
}

QVariantMap fields(std::initializer_list<std::pair<QString, QVariant>> kv)
{
    QVariantMap m;
    for (const auto& [k, v] : kv) m.insert(k, v);
    return m;
}

ShownGuard::ShownGuard(ui::Screen* s) : _s(s) {}
// Evaluated again on every test, so it becomes false once the screen is unmounted or replaced
// within its wrapper.
ShownGuard::operator bool() const { return _s && isShown(_s); }

// The pixel size is rounded and kept at 1 or more, so 15.6 gives 16 and 0 gives 1. Labels wrap and
// use their text as the accessible name; callers clear the name for decorative icons.
QLabel* makeLabel(const QString& text, qreal px, int weight, const QColor& color, QWidget* parent, Qt::Alignment align)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setFamily(QStringLiteral("Poppins"));
    f.setPixelSize(qMax(1, qRound(px)));
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->setAlignment(align);
    l->setWordWrap(true);
    l->setAccessibleName(text);
    return l;
}

QPushButton* makePrimaryButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setAccessibleName(text);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(250, 50);
    b->setStyleSheet(QStringLiteral("QPushButton { background: #0D47A1; color: white; font-size: 18px; border: none;"
                                    " border-radius: 10px; } QPushButton:disabled { background: #5C7FB8; }"));
    return b;
}

QLineEdit* makeField(const QString& hint, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setPlaceholderText(hint);
    e->setAccessibleName(hint);
    e->setMinimumHeight(48);
    e->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #9E9E9E; border-radius: 8px; padding: 0 12px;"
                                    " font-size: 15px; background: white; }"));
    return e;
}

// The size is fixed at a diameter of twice the radius. Calling setUrl with an empty string shows
// the placeholder from the start.
Avatar::Avatar(int radius, QWidget* parent) : QLabel(parent), _radius(radius)
{
    setFixedSize(2 * radius, 2 * radius);
    setAccessibleName(QStringLiteral("Profile picture"));
    setUrl(QString());
}

// Clips drawing to a circle the size of the widget. A null source is painted light grey. Any other
// source is scaled to cover the whole square, and the parts outside the circle are cropped.
void Avatar::_setPixmap(const QPixmap& src)
{
    const int d = 2 * _radius;
    QPixmap out(d, d);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addEllipse(0, 0, d, d);
    p.setClipPath(clip);
    if (src.isNull())
        p.fillRect(out.rect(), QColor(0xFFE0E0E0));
    else
        p.drawPixmap(out.rect(), src.scaled(d, d, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    p.end();
    setPixmap(out);
}

void Avatar::setUrl(const QString& url)
{
    _url = url;
    // Each call increases the generation, and a fetch that finishes after a newer call drops its
    // result. Example: setUrl(a) takes generation 1 and setUrl(b) takes generation 2, so if a's
    // reply arrives last it sees 2 and is discarded.
    const quint64 gen = ++_generation;
    if (url.isEmpty()) {
        _setPixmap(QPixmap(QStringLiteral(":/assets/profile_placeholder.png")));
        return;
    }
    // Shows a grey circle while the image is loading.
    _setPixmap(QPixmap());
    QPointer<Avatar> self(this);
    // The coroutine takes its arguments by value, so they survive after setUrl returns. Holding
    // self as a QPointer means a destroyed avatar is skipped.
    ui::fireAndForget([](QPointer<Avatar> self, QString url, quint64 gen) -> QCoro::Task<void> {
        const QUrl address(url);
        const HttpResponse r = co_await HttpClient::instance().get(address);
        if (!self || self->_generation != gen) co_return;
        QPixmap pm;
        // A picture that cannot be loaded is left blank, as the image view does.
        if (r.ok()) pm.loadFromData(r.body);
        self->_setPixmap(pm);
    }(self, url, gen));
}

QWidget* makeAnimation(const QString& assetPath, QWidget* parent, const QString& fallback, qreal opacity)
{
    auto* v = new ui::LottieView(assetPath, parent);
    v->setRepeat(true);
    v->setOpacity(opacity);
    // The fallback text is set only when one is given.
    if (!fallback.isEmpty()) v->setFallbackText(fallback);
    return v;
}

} // namespace zv::app::shell
