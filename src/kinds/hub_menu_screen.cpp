/*
 * Shows a subject's hub as a scrolling column of large painted cards under a search box. The
 * screen creates one HubCard per configured item, so _cards and _config.items share indices for
 * filtering, listing and opening. Typing hides each card whose title does not contain the text,
 * ignoring case. On each resize the screen passes the window's size to every card, and the card
 * derives its height and the size and placement of its pictures from that size.
 */
#include "kinds/hub_menu_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QKeyEvent>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "ui/navigator.h"

namespace zv::kinds {

// One hub card: painted pictures under the title, the whole card is the button.
class HubCard : public QWidget {
public:
    HubCard(const HubMenuItem& item, QWidget* parent) : QWidget(parent), _item(item)
    {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(item.title);
        setFocusPolicy(Qt::StrongFocus);
        // Asset names become Qt resource paths through the ":/" prefix. An empty name leaves _svg
        // null or _png null, and that layer is not painted.
        if (!item.svgAsset.isEmpty()) _svg = new QSvgRenderer(QStringLiteral(":/") + item.svgAsset, this);
        if (!item.pngAsset.isEmpty()) _png = QPixmap(QStringLiteral(":/") + item.pngAsset);
    }
    void setWindowSize(QSize s)
    {
        _win = s;
        // The card is 15% of the window's height, at least 60, plus the 15 px gap. An 800 px
        // window gives 120 + 15 = 135; a 300 px window gives 60 + 15 = 75.
        setFixedHeight(qMax(60, int(s.height() * 0.15)) + 15); // the gap below is part of the card
        update();
    }

    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Only a left-button release inside the coloured part counts. A release in the bottom 15
        // px gap between cards does nothing.
        if (e->button() == Qt::LeftButton && rect().adjusted(0, 0, 0, -15).contains(e->position().toPoint()) && onTap) onTap();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Return and Space act as a tap when the card has keyboard focus. Other keys go to the
        // base handler.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Space) && onTap) onTap();
        else QWidget::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect card = rect().adjusted(0, 0, 0, -15);
        QPainterPath clip;
        clip.addRoundedRect(card, 16, 16);
        p.setClipPath(clip);
        p.fillPath(clip, _item.color);
        const qreal W = width(), H = _win.height();
        // Windows wider than 800 px switch to the wide placement table, which spreads the three
        // copies further apart.
        const bool wide = _win.width() > 800;
        if (_svg && _svg->isValid()) {
            const QSizeF sz(W * 0.11, H * 0.11);
            const QPointF at[3] = {wide ? QPointF(0, 20) : QPointF(0, 10), wide ? QPointF(260, 50) : QPointF(80, 60),
                                   wide ? QPointF(960, 50) : QPointF(250, 60)};
            // The turns are in radians and are converted to degrees for rotate: 3.142 is about
            // 180°, 1.7 about 97° and 1.0 about 57°.
            const qreal turns[3] = {3.142, 1.7, 1.0};
            for (int i = 0; i < 3; ++i) {
                p.save();
                // Each copy turns about its own centre: the painter moves to the centre, rotates,
                // and then draws the image centred on the origin.
                p.translate(at[i] + QPointF(sz.width() / 2, sz.height() / 2));
                p.rotate(turns[i] * 180.0 / M_PI);
                _svg->render(&p, QRectF(-sz.width() / 2, -sz.height() / 2, sz.width(), sz.height()));
                p.restore();
            }
            _svg->render(&p, QRectF(W * (wide ? 0.94 : 0.76), 0, sz.width(), sz.height()));
        }
        p.setClipping(false);
        p.setFont(kit::font(18, QFont::Bold));
        const QRect titleArea = card.adjusted(8, 50, -8, 0);
        // The wrapped title box is measured before anything else is drawn, so the bitmap can start
        // below the title's last line.
        const QRect titleBox =
            p.boundingRect(titleArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, _item.title);
        if (!_png.isNull()) {
            // The bitmap keeps its place left of the centre but never runs under
            // the title: it starts below the title's last line, shrunk to the room
            // left above the card's edge, with its own proportions.
            QSizeF sz(W * 0.2, H * 0.06);
            const qreal right = W - W * (wide ? 0.385 : 0.35);
            const qreal top = qMax<qreal>(card.height() - 60, titleBox.bottom() + 4);
            const qreal room = card.height() - 6 - top;
            // With less than 12 px of room the bitmap is skipped. For a 120 px card whose title
            // ends at 105, top = max(60, 109) = 109 and room = 120 - 6 - 109 = 5, so no bitmap is
            // drawn.
            if (room >= 12) {
                const QSizeF fitted = QSizeF(_png.size()).scaled(QSizeF(sz.width(), qMin(sz.height(), room)),
                                                                 Qt::KeepAspectRatio);
                const QRectF target(right - sz.width() / 2 - fitted.width() / 2, top, fitted.width(), fitted.height());
                p.setClipPath(clip);
                p.drawPixmap(target, _png, _png.rect());
                p.setClipping(false);
            }
        }
        p.setPen(Qt::white);
        p.drawText(titleArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, _item.title);
    }

private:
    HubMenuItem _item;
    QSvgRenderer* _svg = nullptr;
    QPixmap _png;
    QSize _win{400, 800};
};

HubMenuScreen::HubMenuScreen(HubMenuConfig config) : _config(std::move(config))
{
    setStyleSheet(QStringLiteral("background:white;"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(kit::brandBar(this, _config.home));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(16, 10, 16, 20);
    lay->setSpacing(0);
    _search = new SearchBox;
    lay->addWidget(_search);
    lay->addSpacing(10);
    lay->addWidget(kit::label(_config.heading, 26, QFont::Bold, QColor(0xFF000000), Qt::AlignCenter));
    lay->addWidget(kit::label(QStringLiteral("Select an option to proceed"), 16, QFont::Normal, Qt::gray, Qt::AlignCenter));
    lay->addSpacing(10);
    for (int i = 0; i < _config.items.size(); ++i) {
        auto* card = new HubCard(_config.items[i], body);
        card->onTap = [this, i] { _open(i); };
        lay->addWidget(card);
        _cards << card;
    }
    lay->addStretch();
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    connect(_search, &SearchBox::textChanged, this, [this] { filterItems(); });
}

void HubMenuScreen::filterItems()
{
    const QString needle = _search->text().toLower();
    // Every title contains the empty string, so clearing the box shows all cards again.
    for (int i = 0; i < _cards.size(); ++i)
        _cards[i]->setVisible(_config.items[i].title.toLower().contains(needle));
}

QStringList HubMenuScreen::shownTitles() const
{
    QStringList out;
    // isHidden reflects only the explicit hiding done by filterItems. The list is therefore
    // correct even while the screen is not shown, when isVisible would return false for every
    // card.
    for (int i = 0; i < _cards.size(); ++i)
        if (!_cards[i]->isHidden()) out << _config.items[i].title;
    return out;
}

void HubMenuScreen::_open(int index)
{
    const HubMenuItem& item = _config.items[index];
    // An item without a factory shows a message instead. With the default text, a card titled
    // Notes gives "Notes screen is under development!".
    if (!item.screen) {
        showMessage(item.title + _config.missingTargetText);
        return;
    }
    if (auto* s = item.screen(); s && navigator()) navigator()->push(s);
}

void HubMenuScreen::resizeEvent(QResizeEvent* e)
{
    ui::Screen::resizeEvent(e);
    // Cards take their size from the top-level window rather than from this screen, so their
    // height follows the whole window.
    const QSize win = window() ? window()->size() : size();
    for (auto* c : _cards) c->setWindowSize(win);
}

} // namespace zv::kinds
