#pragma once
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;
class QVariantAnimation;

namespace zv::ui {

// A grey box with a light band sweeping across it: the placeholder of
// content that is still loading.
class Shimmer : public QWidget {
    Q_OBJECT
public:
    explicit Shimmer(QWidget* parent = nullptr);
    void setRadius(int r) { _radius = r; update(); }
    qreal phase() const { return _phase; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QVariantAnimation* _anim;
    qreal _phase = 0;
    int _radius = 8;
};

// The shared network manager of pictures, with a disk cache under the
// temporary location.
QNetworkAccessManager* imageNetwork();

// A picture fetched from a URL (cached on disk); a shimmer while it loads,
// and an error icon (or the given fallback) when it fails.
class NetworkImage : public QWidget {
    Q_OBJECT
public:
    explicit NetworkImage(QWidget* parent = nullptr);
    explicit NetworkImage(const QUrl& url, QWidget* parent = nullptr);
    ~NetworkImage() override;

    void setUrl(const QUrl& url);
    QUrl url() const { return _url; }
    void setRadius(int r);
    // Crop to fill (true) or fit inside (false).
    void setCover(bool on);
    void setFallbackIcon(const QString& materialName);

    enum class State { Empty, Loading, Loaded, Failed };
    State state() const { return _state; }
    QPixmap pixmap() const { return _pixmap; }

Q_SIGNALS:
    void loaded();
    void failed(const QString& description);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void _finished(QNetworkReply* reply);
    void _setState(State s);

    QUrl _url;
    QPixmap _pixmap;
    State _state = State::Empty;
    Shimmer* _shimmer;
    QPointer<QNetworkReply> _reply;
    int _radius = 0;
    bool _cover = true;
    QString _fallbackIcon = QStringLiteral("broken_image");
};

} // namespace zv::ui
