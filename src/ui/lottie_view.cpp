/*
 * Plays a Lottie file with rlottie. The constructor loads the JSON once, and a precise timer moves
 * the frame forward at the file's rate. Each paint renders the current frame into a cached image,
 * which ticks and resizes clear. Playback runs only while the widget is visible and stops on hide,
 * and also at the last frame unless repeating. When loading fails the animation stays null, failed
 * is emitted, and either the caller's widget or a label covers the view.
 */
#include "ui/lottie_view.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <rlottie.h>

#include "ui/icons.h"
#include "ui/theme.h"

namespace zv::ui {

QString assetPath(const QString& path)
{
    // "assets/loading.json" becomes ":/assets/loading.json"; any other path is opened as given.
    if (path.startsWith(QLatin1String("assets/")))
        return QLatin1String(":/") + path;
    return path;
}

LottieView::LottieView(const QString& path, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    _timer = new QTimer(this);
    _timer->setTimerType(Qt::PreciseTimer);
    connect(_timer, &QTimer::timeout, this, &LottieView::_tick);
    _load(path);
}

LottieView::~LottieView() = default;

void LottieView::_load(const QString& path)
{
    QFile f(assetPath(path));
    if (!f.open(QIODevice::ReadOnly)) {
        _error = QStringLiteral("Animation not found: ") + path;
    } else {
        const QByteArray json = f.readAll();
        // No cache: the key would tie different files with the same name.
        _anim = rlottie::Animation::loadFromData(json.toStdString(), path.toStdString(), std::string(), false);
        // A file with no frames also counts as unreadable.
        if (!_anim || _anim->totalFrame() == 0) {
            _anim.reset();
            _error = QStringLiteral("Animation could not be read: ") + path;
        }
    }
    if (!_anim) {
        // The signal is queued to a later event loop turn because _load runs inside the
        // constructor, before any caller could connect to failed.
        QTimer::singleShot(0, this, [this] { Q_EMIT failed(_error); });
        _showFallback();
        return;
    }
    const double fps = _anim->frameRate() > 0 ? _anim->frameRate() : 30.0;
    // The interval is 1000 / fps with a floor of 10 ms. 60 fps gives 16 ms, a missing rate falls
    // back to 30 fps and 33 ms, and anything over 100 fps runs at 10 ms.
    _timer->setInterval(qMax(10, int(1000.0 / fps)));
}

void LottieView::setRepeat(bool on)
{
    _repeat = on;
    // Restarts playback that stopped at the last frame while repeat was off.
    if (on && _anim && isVisible() && !_timer->isActive())
        _timer->start();
}

void LottieView::setOpacity(qreal o)
{
    _opacity = qBound(0.0, o, 1.0);
    update();
}

void LottieView::setFallbackText(const QString& text)
{
    _fallbackText = text;
    if (_fallbackLabel) {
        _fallbackLabel->setText(text);
        _fallbackLabel->setAccessibleName(text);
    }
}

void LottieView::setFallbackWidget(QWidget* w)
{
    delete _fallback;
    _fallback = w;
    if (w) {
        w->setParent(this);
        w->setVisible(!_anim);
        w->setGeometry(rect());
        if (_fallbackLabel) _fallbackLabel->hide();
    }
}

void LottieView::_showFallback()
{
    if (_fallback) {
        _fallback->setGeometry(rect());
        _fallback->show();
        return;
    }
    if (!_fallbackLabel) {
        _fallbackLabel = new QLabel(this);
        _fallbackLabel->setAlignment(Qt::AlignCenter);
        _fallbackLabel->setWordWrap(true);
        _fallbackLabel->setFont(theme::poppins(theme::bodyMedium));
    }
    // With no text, the label shows an hourglass icon and gets an empty accessible name.
    if (_fallbackText.isEmpty()) {
        _fallbackLabel->setPixmap(materialPixmap(QStringLiteral("hourglass_empty"), theme::grey500, 48, devicePixelRatioF()));
        _fallbackLabel->setAccessibleName(QString());
    } else {
        _fallbackLabel->setText(_fallbackText);
        _fallbackLabel->setAccessibleName(_fallbackText);
    }
    _fallbackLabel->setGeometry(rect());
    _fallbackLabel->show();
}

bool LottieView::isFallbackShown() const
{
    return !_anim && ((_fallback && !_fallback->isHidden()) || (_fallbackLabel && !_fallbackLabel->isHidden()));
}

bool LottieView::isPlaying() const { return _timer->isActive(); }
int LottieView::frameCount() const { return _anim ? int(_anim->totalFrame()) : 0; }

QSize LottieView::sizeHint() const
{
    if (_anim) {
        size_t w = 0, h = 0;
        _anim->size(w, h);
        if (w > 0 && h > 0) return {int(w), int(h)};
    }
    return {200, 200};
}

void LottieView::showEvent(QShowEvent*)
{
    // A non-repeating animation already on its last frame stays stopped when shown again; with 60
    // frames, frame 59 does not restart.
    if (_anim && (_repeat || _frame < frameCount() - 1))
        _timer->start();
}

void LottieView::hideEvent(QHideEvent*) { _timer->stop(); }

void LottieView::resizeEvent(QResizeEvent*)
{
    if (_fallback) _fallback->setGeometry(rect());
    if (_fallbackLabel) _fallbackLabel->setGeometry(rect());
    // Dropping the cached image makes the next paint render at the new size.
    _image = QImage();
    update();
}

void LottieView::_tick()
{
    if (!_anim) return;
    const int last = frameCount() - 1;
    // At the last frame a repeating animation wraps to 0; otherwise the timer stops and finished
    // fires.
    if (_frame >= last) {
        if (!_repeat) {
            _timer->stop();
            Q_EMIT finished();
            return;
        }
        _frame = 0;
    } else {
        ++_frame;
    }
    _image = QImage();
    update();
}

void LottieView::_render()
{
    const qreal dpr = devicePixelRatioF();
    // The image is sized in device pixels, so 120 by 120 at ratio 2 gives 240 by 240.
    const QSize s = size() * dpr;
    if (s.isEmpty()) return;
    _image = QImage(s, QImage::Format_ARGB32_Premultiplied);
    _image.fill(Qt::transparent);
    // rlottie draws straight into the image's pixels and uses its bytesPerLine as the row stride.
    rlottie::Surface surface(reinterpret_cast<uint32_t*>(_image.bits()), size_t(s.width()), size_t(s.height()),
                             size_t(_image.bytesPerLine()));
    _anim->renderSync(size_t(_frame), surface, true);
    _image.setDevicePixelRatio(dpr);
}

void LottieView::paintEvent(QPaintEvent*)
{
    if (!_anim) return;
    // Renders only after the cache was cleared by a tick or a resize, or on the first paint.
    if (_image.isNull()) _render();
    QPainter p(this);
    p.setOpacity(_opacity);
    p.drawImage(0, 0, _image);
}

} // namespace zv::ui
