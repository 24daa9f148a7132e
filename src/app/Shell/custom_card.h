#pragma once
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace zv::app::shell {

// The dashboard's picture card: image, title, subtitle and "see more"; the
// whole card is one tap target. Sizes follow the window width.
class CustomCard : public QWidget {
    Q_OBJECT
public:
    CustomCard(QString title, QString subtitle, QString image, std::optional<double> imageSize,
               std::function<void()> onTap, QWidget* parent = nullptr);
    // Lays the card out for window width w.
    void applyWidth(int w);
    void setImageSize(std::optional<double> size) { _imageSize = size; }
    QString title() const { return _title; }
    int imageSide() const;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString _title;
    std::optional<double> _imageSize;
    std::function<void()> _onTap;
    QString _image;
    QLabel* _picture = nullptr;
    QLabel* _titleLabel = nullptr;
    QLabel* _subtitleLabel = nullptr;
    QLabel* _more = nullptr;
};

} // namespace zv::app::shell
