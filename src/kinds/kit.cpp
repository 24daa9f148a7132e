/*
 * Supplies the shared building blocks of the screens. The kit functions wrap the theme and icon
 * helpers, so every screen gets the same typeface and icon rendering. TitleBar and SearchBox are
 * built from these pieces, and each styles itself through a selector on its own object name.
 */
#include "kinds/kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/screen.h"
#include "ui/theme.h"

namespace zv::kinds {

namespace {
QToolButton* backButton(ui::Screen* screen, const QColor& color)
{
    auto* b = new QToolButton;
    b->setIcon(kit::icon(QStringLiteral("arrow_back"), color, 24));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setAccessibleName(QStringLiteral("Back"));
    b->setToolTip(QStringLiteral("Back"));
    // The screen is the context object of the connection, so clicks stop reaching the handler once
    // the screen is destroyed.
    QObject::connect(b, &QToolButton::clicked, screen, [screen] { ui::popCurrentScreen(screen); });
    return b;
}
} // namespace

namespace kit {

QFont font(qreal px, int weight) { return ui::theme::poppins(px, weight); }

QPixmap pixmap(const QString& name, const QColor& color, int px) { return ui::materialPixmap(name, color, px); }

QIcon icon(const QString& name, const QColor& color, int px) { return ui::materialIcon(name, color, px); }

QLabel* label(const QString& text, qreal px, int weight, const QColor& color, Qt::Alignment align)
{
    auto* l = new QLabel(text);
    l->setFont(font(px, weight));
    l->setAlignment(align);
    l->setWordWrap(true);
    QPalette pal = l->palette();
    // The colour is set in the palette's WindowText role, which QLabel uses to draw its text.
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

QWidget* progress()
{
    auto* w = new QWidget;
    auto* lay = new QVBoxLayout(w);
    auto* bar = new QProgressBar;
    // A range of 0 to 0 puts QProgressBar into its busy, indeterminate mode, so no value ever
    // needs to be set.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(120);
    bar->setAccessibleName(QStringLiteral("Loading"));
    lay->addStretch();
    lay->addWidget(bar, 0, Qt::AlignCenter);
    lay->addStretch();
    return w;
}

// The screen argument is not used; only the home form reaches the bar's options.
QWidget* brandBar(ui::Screen*, HomeForm form)
{
    ui::BrandAppBarOptions o;
    o.tap = form;
    return new ui::BrandAppBar(o);
}

TitleBar* titleBar(ui::Screen* screen, const QString& title, const QColor& background, const QColor& foreground,
                   bool centred)
{
    return new TitleBar(screen, title, background, foreground, centred);
}

} // namespace kit

TitleBar::TitleBar(ui::Screen* screen, const QString& title, const QColor& background, const QColor& foreground,
                   bool centred)
{
    // The #TitleBar selector matches this object name, so the background applies to this frame,
    // and the transparent rule applies only to the labels and tool buttons inside it.
    setObjectName(QStringLiteral("TitleBar"));
    // A style sheet, not the palette: the screens' own background rules reach
    // every child and would paint over a palette colour (white title on white).
    setStyleSheet(QStringLiteral("#TitleBar{background:rgba(%1,%2,%3,%4);border:none;}"
                                 "#TitleBar QLabel, #TitleBar QToolButton{background:transparent;border:none;}")
                      .arg(background.red())
                      .arg(background.green())
                      .arg(background.blue())
                      .arg(background.alpha()));
    setFixedHeight(56);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(8, 4, 16, 4);
    lay->addWidget(backButton(screen, foreground));
    _title = kit::label(title, 20, QFont::Medium, foreground, centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // kit::label turns word wrap on; it is turned off here so the title stays on one line.
    _title->setWordWrap(false);
    lay->addWidget(_title, 1);
    // A centred title gets 40 px of spacing on the right to offset the back button on the left,
    // which keeps the title near the middle of the bar.
    if (centred) lay->addSpacing(40);
}

void TitleBar::setTitle(const QString& title) { _title->setText(title); }
QString TitleBar::title() const { return _title->text(); }

SearchBox::SearchBox(const QString& hint, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("SearchBox"));
    // A radius above half the height is drawn square by Qt's style sheets.
    setStyleSheet(QStringLiteral("#SearchBox{background:white;border:1px solid #D0D0D0;border-radius:12px;}"
                                 "#SearchBox QLabel, #SearchBox QLineEdit{border:none;background:transparent;}"));
    setMinimumHeight(46);
    ui::theme::setSoftShadow(this, 12, 2, QColor(0, 0, 0, 40));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(16, 6, 16, 6);
    auto* s = new QLabel;
    s->setPixmap(kit::pixmap(QStringLiteral("search"), Qt::gray, 22));
    lay->addWidget(s);
    _field = new QLineEdit;
    _field->setPlaceholderText(hint);
    _field->setAccessibleName(hint);
    _field->setFont(kit::font(15));
    lay->addWidget(_field, 1);
    auto* f = new QLabel;
    f->setPixmap(kit::pixmap(QStringLiteral("filter_list"), Qt::gray, 22));
    lay->addWidget(f);
    // The field's signal is forwarded as this box's own textChanged. A setText on field() emits it
    // as well.
    connect(_field, &QLineEdit::textChanged, this, &SearchBox::textChanged);
}

QString SearchBox::text() const { return _field->text(); }

} // namespace zv::kinds
