/*
 * Builds the reading screens: a searchable menu of map cards, a map page whose picture scales to
 * the width, a list of recommended books with rounded covers, and a syllabus PDF viewer with a
 * floating download button. The `frame` and `scrolled` helpers give every screen the same
 * borderless column with an optional bar on top and a resizable scroll area below. Map cards call
 * back into their menu by title. The download button starts `_downloadPDF`, which asks for storage
 * permission, checks the target folder, downloads the file and reports each outcome with
 * `showMessage`. It stops quietly if the screen is gone after a suspension.
 */
#include "kinds/reading.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "kinds/pdf_pane.h"
#include "platform/desktop/file_download.h"
#include "platform/desktop/storage_permission.h"
#include "platform/dirs/directories.h"
#include "ui/async.h"
#include "ui/gradient_text.h"
#include "ui/navigator.h"

namespace zv::kinds {

namespace {
// Removes the margins and spacing so the bar sits flush at the top. The bar is added before
// anything else, and callers append their content to the returned layout.
QVBoxLayout* frame(ui::Screen* s, QWidget* bar, const QString& bg = QString::fromUtf8("white"))
{
    s->setStyleSheet(QString::fromUtf8("background:%1;").arg(bg));
    auto* outer = new QVBoxLayout(s);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (bar) outer->addWidget(bar);
    return outer;
}

// Makes the body resize with the viewport, so its rows take the full width, and drops the scroll
// area's frame.
QScrollArea* scrolled(QWidget* body)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    return scroll;
}

// A map row made of a coloured icon square, a title and a forward arrow. The whole card acts as
// one button through `_tap`.
class MapCard : public QFrame {
public:
    MapCard(const MapEntry& e, std::function<void()> tap) : _tap(std::move(tap))
    {
        setObjectName(QString::fromUtf8("MapCard"));
        setAccessibleName(e.title);
        setCursor(Qt::PointingHandCursor);
        // Scoping the rule to the `#MapCard` name keeps the border on the card itself. The
        // children also set `border:none` on themselves.
        setStyleSheet(QString::fromUtf8("#MapCard{background:white;border:1px solid #DDDDDD;border-radius:14px;}"));
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(14, 12, 14, 12);
        auto* square = new QLabel;
        square->setFixedSize(52, 52);
        square->setAlignment(Qt::AlignCenter);
        square->setPixmap(kit::pixmap(e.icon, Qt::white, 30));
        square->setStyleSheet(QString::fromUtf8("background:%1;border-radius:12px;border:none;").arg(e.color.name()));
        lay->addWidget(square);
        lay->addSpacing(12);
        auto* t = kit::label(e.title, 18, QFont::Medium, Qt::black);
        t->setStyleSheet(QString::fromUtf8("border:none;"));
        lay->addWidget(t, 1);
        auto* arrow = new QLabel;
        arrow->setPixmap(kit::pixmap(QString::fromUtf8("arrow_forward_ios"), Qt::gray, 20));
        arrow->setStyleSheet(QString::fromUtf8("border:none;"));
        lay->addWidget(arrow);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Fires only when the left button is released inside the card, so a press that is dragged
        // off the card does nothing.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) _tap();
    }

private:
    std::function<void()> _tap;
};

// A picture scaled to the width it is given, whole and with its proportions,
// behind rounded corners.
class FitPicture : public QWidget {
public:
    FitPicture(const QPixmap& pm, qreal radius) : _pm(pm), _radius(radius)
    {
        QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
        sp.setHeightForWidth(true);
        setSizePolicy(sp);
    }
    // A null pixmap reports no height-for-width, so the layout does not reserve space for an empty
    // picture.
    bool hasHeightForWidth() const override { return !_pm.isNull(); }
    int heightForWidth(int w) const override
    {
        if (_pm.isNull()) return 0;
        // Multiplies in 64 bits so large widths cannot overflow, and guards a zero width. Example:
        // for width 300 and an 800×600 picture, the result is 300·600/800 = 225. The result is
        // never below 1.
        return qMax(1, int(qint64(w) * _pm.height() / qMax(1, _pm.width())));
    }
    // Preferred size at a nominal width of 400, with the matching height.
    QSize sizeHint() const override { return QSize(400, heightForWidth(400)); }
    // A zero minimum lets the layout shrink the picture freely.
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (_pm.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Fits the whole pixmap inside the widget and centres it. Example: for a 300×250 widget
        // and an 800×600 picture, the target is 300×225 at y = 12.5.
        const QSizeF fitted = QSizeF(_pm.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        QPainterPath clip;
        // The clip rounds the drawn picture itself, not the widget's bounds.
        clip.addRoundedRect(target, _radius, _radius);
        p.setClipPath(clip);
        p.drawPixmap(target, _pm, QRectF(_pm.rect()));
    }

private:
    QPixmap _pm;
    qreal _radius;
};

// Scales the picture until it covers w×h, then keeps the top-left w×h. Example: a 200×200 picture
// at 80×110 becomes 110×110, and the left 80 columns are kept. The output starts transparent, so
// the corners outside the rounded clip stay clear.
QPixmap roundedCover(const QPixmap& pm, int w, int h, qreal radius)
{
    const QPixmap cropped = pm.scaled(w, h, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                .copy(0, 0, w, h);
    QPixmap out(w, h);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
    p.setClipPath(clip);
    p.drawPixmap(0, 0, cropped);
    return out;
}

class BookCard : public QFrame {
public:
    // `loaded` is incremented once for each cover that loads. It must point to a counter that
    // outlives the constructor; the books screen passes its `_covers`.
    BookCard(const Book& b, int* loaded)
    {
        setObjectName(QString::fromUtf8("BookCard"));
        setStyleSheet(QString::fromUtf8("#BookCard{background:white;border-radius:14px;}"));
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(14, 12, 14, 12);
        // The screen's dark background must not show through the card's texts.
        auto* t = kit::label(b.title, 16, QFont::Medium, Qt::black);
        t->setStyleSheet(t->styleSheet() + QString::fromUtf8("background:transparent;"));
        lay->addWidget(t, 1);
        lay->addSpacing(10);
        auto* cover = new QLabel;
        cover->setFixedSize(80, 110);
        cover->setStyleSheet(QString::fromUtf8("background:transparent;"));
        // Covers are loaded from the Qt resource system by prefixing ":/" to the asset path.
        const QPixmap pm(QString::fromUtf8(":/") + b.image);
        if (!pm.isNull()) {
            ++*loaded;
            cover->setPixmap(roundedCover(pm, 80, 110, 8));
        }
        // Only the first line of the title is used for accessibility; the author line after the
        // break is left out.
        cover->setAccessibleName(b.title.section(QLatin1Char('\n'), 0, 0));
        lay->addWidget(cover);
    }
};
} // namespace

// ---- maps ------------------------------------------------------------------

MapsMenuScreen::MapsMenuScreen(MapsMenuConfig config) : _config(std::move(config))
{
    auto* outer = frame(this, kit::brandBar(this, _config.home));
    auto* lay = new QVBoxLayout;
    lay->setContentsMargins(16, 10, 16, 10);
    auto* search = new SearchBox;
    lay->addWidget(search);
    lay->addSpacing(10);
    lay->addWidget(kit::label(_config.heading, 26, QFont::Bold, Qt::black, Qt::AlignCenter));
    lay->addWidget(kit::label(_config.subtitle, 16, QFont::Normal, Qt::gray, Qt::AlignCenter));
    lay->addSpacing(10);
    auto* body = new QWidget;
    auto* bl = new QVBoxLayout(body);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(15);
    for (const auto& e : _config.entries) {
        const QString title = e.title;
        // Captures the title by value, and `_open` looks it up again when the card is tapped.
        auto* card = new MapCard(e, [this, title] { _open(title); });
        bl->addWidget(card);
        // `_cards` stays index-aligned with `_config.entries`; both the search filter and
        // `shownTitles` depend on that.
        _cards << card;
    }
    bl->addStretch();
    lay->addWidget(scrolled(body), 1);
    outer->addLayout(lay, 1);
    connect(search, &SearchBox::textChanged, this, [this](const QString& t) {
        // Lower-casing both sides makes the filter a case-insensitive substring match.
        const QString needle = t.toLower();
        for (int i = 0; i < _cards.size(); ++i)
            _cards[i]->setVisible(_config.entries[i].title.toLower().contains(needle));
    });
}

// Uses `isHidden` rather than `isVisible`, so the result reflects the filter even when the screen
// itself is not shown.
QStringList MapsMenuScreen::shownTitles() const
{
    QStringList out;
    for (int i = 0; i < _cards.size(); ++i)
        if (!_cards[i]->isHidden()) out << _config.entries[i].title;
    return out;
}

// Acts on the first entry with this title that has a factory. If that factory yields null or no
// navigator exists, nothing happens. The placeholder message appears only when no such entry
// exists.
void MapsMenuScreen::_open(const QString& title)
{
    for (const auto& e : _config.entries) {
        if (e.title != title || !e.screen) continue;
        if (auto* s = e.screen(); s && navigator()) navigator()->push(s);
        return;
    }
    showMessage(QString::fromUtf8("Navigating to \"") + title + QString::fromUtf8("\"..."));
}

MapDetailScreen::MapDetailScreen(MapDetailConfig config)
{
    auto* outer = frame(this, kit::brandBar(this, config.home));
    auto* body = new QWidget;
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(16, 10, 16, 20);
    lay->setSpacing(14);
    lay->addWidget(kit::label(config.heading, 26, QFont::Bold, Qt::black, Qt::AlignCenter));
    const QPixmap pm(QString::fromUtf8(":/") + config.picture);
    // Records whether the picture asset loaded, for `pictureLoaded`.
    _loaded = !pm.isNull();
    auto* picture = new FitPicture(pm, 12);
    picture->setAccessibleName(config.heading);
    lay->addWidget(picture);
    auto* text = kit::label(config.paragraph, 16, QFont::Normal, QColor(0xFF424242), Qt::AlignJustify);
    lay->addWidget(text);
    lay->addStretch();
    outer->addWidget(scrolled(body), 1);
}

// ---- recommended books -----------------------------------------------------

RecommendedBooksScreen::RecommendedBooksScreen(QList<Book> books)
{
    auto* outer = frame(this, kit::titleBar(this, QString::fromUtf8("Recommended Books"), QColor(0xFF001999), Qt::white, true),
                        QString::fromUtf8("#001999"));
    auto* body = new QWidget;
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(16, 10, 16, 16);
    lay->setSpacing(16);
    // Each card adds to `_covers` when its cover loads.
    for (const auto& b : books) lay->addWidget(new BookCard(b, &_covers));
    lay->addStretch();
    outer->addWidget(scrolled(body), 1);
}

// ---- syllabus --------------------------------------------------------------

SyllabusScreen::SyllabusScreen(SyllabusConfig config) : _config(std::move(config))
{
    // A custom bar: a back button that pops the navigator, and a gradient title pushed to the
    // right by the stretch.
    auto* bar = new QFrame;
    auto* bl = new QHBoxLayout(bar);
    auto* back = new QPushButton(kit::icon(QString::fromUtf8("arrow_back"), Qt::black, 24), QString());
    back->setFlat(true);
    back->setIconSize(QSize(24, 24));
    back->setAccessibleName(QString::fromUtf8("Back"));
    connect(back, &QPushButton::clicked, this, [this] {
        if (navigator()) navigator()->pop();
    });
    bl->addWidget(back);
    bl->addStretch();
    auto* title = new ui::GradientText(_config.barTitle);
    title->setTextFont(kit::font(18, QFont::Bold));
    title->setLetterSpacing(0.5);
    title->setClickable(false);
    title->setColors(QColor(0xFF001999), QColor(0xFF002AFF));
    title->setDirection(ui::GradientDirection::TopLeftToBottomRight);
    title->setAccessibleName(_config.barTitle);
    bl->addWidget(title);
    // `frame` sets the white background on the whole screen, then places this bar on top.
    auto* outer = frame(this, bar);
    auto* line = new QFrame;
    line->setFixedHeight(5);
    line->setStyleSheet(QString::fromUtf8("background:black;"));
    outer->addWidget(line);
    outer->addSpacing(10);
    auto* wrap = new QHBoxLayout;
    wrap->setContentsMargins(10, 0, 10, 0);
    _pane = new PdfPane;
    _pane->setPageSpacing(4);
    wrap->addWidget(_pane);
    outer->addLayout(wrap, 1);
    // Opens the bundled syllabus asset in the pane.
    _pane->openAsset(_config.asset);

    // Parented to the screen but kept out of the layout, so it floats over the PDF. `resizeEvent`
    // keeps it positioned.
    auto* fab = new QPushButton(kit::icon(QString::fromUtf8("download"), Qt::white, 26), QString(), this);
    _fab = fab;
    fab->setAccessibleName(QString::fromUtf8("Download"));
    fab->setToolTip(QString::fromUtf8("Download"));
    fab->setFixedSize(56, 56);
    fab->setIconSize(QSize(26, 26));
    fab->setStyleSheet(QString::fromUtf8("QPushButton{background:#0629B6;border-radius:28px;}"));
    fab->setObjectName(QString::fromUtf8("DownloadButton"));
    connect(fab, &QPushButton::clicked, this, &SyllabusScreen::download);
}

// Pins the button 16 px from the bottom-right corner. Example: on a 400×700 screen the 56 px
// button moves to (328, 628). `raise` keeps it above the layout's widgets.
void SyllabusScreen::resizeEvent(QResizeEvent* e)
{
    ui::Screen::resizeEvent(e);
    _fab->move(width() - _fab->width() - 16, height() - _fab->height() - 16);
    _fab->raise();
}

// Starts the download coroutine without awaiting it; its results arrive later as messages.
void SyllabusScreen::download() { ui::fireAndForget(_downloadPDF()); }

namespace {
// Prefers the error text and falls back to the status code. Example: an empty error with status
// 404 gives "Download failed! Error: status 404".
QString downloadFailure(const DownloadResult& r)
{
    QString why = r.error;
    if (why.isEmpty()) why = QString::fromUtf8("status %1").arg(r.status);
    return QString::fromUtf8("Download failed! Error: ") + why;
}
} // namespace

QCoro::Task<void> SyllabusScreen::_downloadPDF()
{
    // `guard` is tested after each suspension, and the coroutine ends silently when it is false.
    auto guard = this->guard();
    const bool granted = co_await requestStoragePermission();
    if (!guard) co_return;
    if (!granted) {
        showMessage(QString::fromUtf8("Storage permission denied!"));
        co_return;
    }
    const QString dir = externalStorageDirectory();
    // Stops when there is no directory name or the named directory is absent.
    if (dir.isEmpty() || !QDir(dir).exists()) {
        showMessage(QString::fromUtf8("Download failed! Error: no external storage directory"));
        co_return;
    }
    // Joins by plain concatenation, so `savedName` must begin with a path separator.
    const QString target = dir + _config.savedName;
    const QUrl url(_config.downloadUrl);
    const DownloadResult r = co_await downloadFile(url, target);
    if (!guard) co_return;
    if (!r.ok) {
        showMessage(downloadFailure(r));
        co_return;
    }
    showMessage(QString::fromUtf8("Download completed: ") + target);
}

} // namespace zv::kinds
