#pragma once
#include <QImage>
#include <QWidget>
#include <memory>

class QTimer;
class QLabel;

namespace rlottie { class Animation; }

namespace zv::ui {

// A Lottie animation drawn by rlottie. The path is an asset path
// ("assets/loading.json", read from the bundle), a resource path or a file.
// When the file is missing or broken the fallback shows instead: the given
// widget, or else the fallback text.
class LottieView : public QWidget {
    Q_OBJECT
public:
    explicit LottieView(const QString& path, QWidget* parent = nullptr);
    ~LottieView() override;

    void setRepeat(bool on);
    bool repeats() const { return _repeat; }
    void setOpacity(qreal o);
    qreal opacity() const { return _opacity; }
    void setFallbackText(const QString& text);
    void setFallbackWidget(QWidget* w); // owned

    bool isLoaded() const { return bool(_anim); }
    bool isFallbackShown() const;
    bool isPlaying() const;
    int frameCount() const;
    int currentFrame() const { return _frame; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void finished(); // a non-repeating animation reached its last frame
    void failed(const QString& description);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void _load(const QString& path);
    void _tick();
    void _showFallback();
    void _render();

    std::unique_ptr<rlottie::Animation> _anim;
    QTimer* _timer = nullptr;
    QImage _image;
    int _frame = 0;
    bool _repeat = true;
    qreal _opacity = 1.0;
    QString _error;
    QString _fallbackText;
    QWidget* _fallback = nullptr;
    QLabel* _fallbackLabel = nullptr;
};

// Resolves "assets/x" to ":/assets/x"; leaves other paths alone.
QString assetPath(const QString& path);

} // namespace zv::ui
