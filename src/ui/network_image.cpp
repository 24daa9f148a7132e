/*
 * Shows a picture fetched over the network, with a shimmer placeholder while it loads and a
 * fallback icon when it fails. Each NetworkImage sends its request through one shared manager that
 * keeps a disk cache. setUrl drops any earlier request and starts a new one. _finished turns the
 * reply into a pixmap or an error, and _setState keeps the shimmer's visibility and size in step
 * with the state. paintEvent then draws whatever that state holds.
 */
#include "ui/network_image.h"

#include <QDir>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "platform/base/loopback.h"
#include "platform/dirs/directories.h"
#include "ui/icons.h"
#include "ui/theme.h"

namespace zv::ui {

// ---- shimmer

Shimmer::Shimmer(QWidget* parent) : QWidget(parent), _anim(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    _anim->setDuration(1200);
    _anim->setLoopCount(-1);
    // The animation loops forever between 0 and 1 while the widget is shown, and each new value
    // repaints the band at its new place.
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _phase = v.toReal();
        update();
    });
}

void Shimmer::showEvent(QShowEvent*) { _anim->start(); }
void Shimmer::hideEvent(QHideEvent*) { _anim->stop(); }

void Shimmer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // A light band moving from left to right over the grey base.
    const qreal w = r.width();
    // The band is one width wide and travels from -w to 2w, so it fully leaves the box at both
    // ends. With w = 100: phase 0 puts it at -100..0, phase 0.5 at 50..150, and phase 1 at
    // 200..300.
    const qreal x = -w + _phase * 3 * w;
    QLinearGradient g(QPointF(x, 0), QPointF(x + w, 0));
    const QColor base = QColor::fromRgba(0xFFE0E0E0), light = QColor::fromRgba(0xFFF5F5F5);
    g.setColorAt(0, base);
    g.setColorAt(0.5, light);
    g.setColorAt(1, base);
    QPainterPath path;
    path.addRoundedRect(r, _radius, _radius);
    // The solid base is filled first, so the parts outside the gradient's span still show grey.
    p.fillPath(path, base);
    p.fillPath(path, g);
}

// ---- shared network

QNetworkAccessManager* imageNetwork()
{
    // The manager is built on the first call, and every later call returns that same manager,
    // cache included.
    static QNetworkAccessManager* nam = [] {
        auto* m = new QNetworkAccessManager();
        auto* cache = new QNetworkDiskCache(m);
        // The private temporary folder: other local users can neither read
        // nor plant cached pictures.
        const QString dir = zv::temporaryDirectory() + QStringLiteral("/image-cache");
        QDir().mkpath(dir);
        cache->setCacheDirectory(dir);
        // The cache holds at most 100 MiB.
        cache->setMaximumCacheSize(100 * 1024 * 1024);
        m->setCache(cache);
        // Redirects are followed, except those that would go from HTTPS down to HTTP.
        m->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return m;
    }();
    return nam;
}

// ---- image

NetworkImage::NetworkImage(QWidget* parent) : QWidget(parent), _shimmer(new Shimmer(this))
{
    // The shimmer stays hidden until a load actually starts.
    _shimmer->hide();
}

NetworkImage::NetworkImage(const QUrl& url, QWidget* parent) : NetworkImage(parent) { setUrl(url); }

NetworkImage::~NetworkImage()
{
    // The reply is held in a QPointer, so it reads null if the reply was already deleted.
    if (_reply) _reply->abort();
}

void NetworkImage::setRadius(int r) { _radius = r; _shimmer->setRadius(r); update(); }
void NetworkImage::setCover(bool on) { _cover = on; update(); }
void NetworkImage::setFallbackIcon(const QString& name) { _fallbackIcon = name; update(); }

void NetworkImage::setUrl(const QUrl& url)
{
    if (_reply) {
        // The old reply is disconnected before it is aborted, so its finished signal cannot reach
        // _finished and overwrite the new state.
        _reply->disconnect(this);
        _reply->abort();
    }
    _url = url;
    _pixmap = QPixmap();
    // An empty or invalid URL fails at once, without a request, and the failed signal is emitted
    // synchronously to the caller.
    if (!url.isValid() || url.isEmpty()) {
        _setState(State::Failed);
        Q_EMIT failed(QStringLiteral("no address"));
        return;
    }
    QNetworkRequest req(loopbackUrl(url));
    // A cached copy is used even when it is stale; the network is only asked when nothing is
    // cached.
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    // The transfer is aborted if no data arrives for 30 seconds, and that reaches _finished as an
    // error.
    req.setTransferTimeout(30000);
    _reply = imageNetwork()->get(req);
    QNetworkReply* reply = _reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { _finished(reply); });
    _setState(State::Loading);
}

void NetworkImage::_finished(QNetworkReply* reply)
{
    // Every reply, stale or current, is scheduled for deletion before anything else happens here.
    reply->deleteLater();
    // A reply that a later setUrl has replaced is ignored.
    if (reply != _reply) return;
    _reply = nullptr;
    QString error;
    if (reply->error() != QNetworkReply::NoError) {
        error = reply->errorString();
    } else if (!_pixmap.loadFromData(reply->readAll())) {
        error = QStringLiteral("not a picture");
    }
    if (!error.isEmpty()) {
        _pixmap = QPixmap();
        _setState(State::Failed);
        Q_EMIT failed(error);
        return;
    }
    _setState(State::Loaded);
    Q_EMIT loaded();
}

void NetworkImage::_setState(State s)
{
    _state = s;
    // The shimmer's geometry is set here as well as in resizeEvent, in case no resize has happened
    // yet.
    _shimmer->setGeometry(rect());
    _shimmer->setVisible(s == State::Loading);
    update();
}

void NetworkImage::resizeEvent(QResizeEvent*) { _shimmer->setGeometry(rect()); }

void NetworkImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (_state == State::Loaded && !_pixmap.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), _radius, _radius);
        p.setClipPath(clip);
        QSizeF s = _pixmap.size();
        // For a 200×100 pixmap in a 100×100 widget, cover gives 200×100, drawn at x = -50 and
        // clipped to the rounded rect. Fit gives 100×50, drawn at y = 25.
        s.scale(QSizeF(size()), _cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s);
        p.drawPixmap(target, _pixmap, QRectF(_pixmap.rect()));
    } else if (_state == State::Failed) {
        // The icon is half the smaller side, kept between 16 and 48. A 60×40 widget gets 20, a
        // 200×200 widget gets 48, and a 20×20 widget gets 16.
        const int px = qMax(16, qMin(48, qMin(width(), height()) / 2));
        p.drawPixmap((width() - px) / 2, (height() - px) / 2,
                     materialPixmap(_fallbackIcon, theme::grey500, px, devicePixelRatioF()));
    }
}

} // namespace zv::ui
