#include "kinds/kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/navigator.h"
#include "ui/registry.h"
#include "ui/screen.h"

namespace zv::kinds {

namespace {
ui::Screen* newHome() { return ui::registry::create(QStringLiteral("HomeScreen")); }

void goHome(ui::Screen* screen, HomeForm form)
{
    ui::Navigator* nav = screen ? screen->navigator() : nullptr;
    if (!nav) return;
    switch (form) {
    case HomeForm::Clearing:
        if (auto* h = newHome()) nav->pushAndRemoveAll(h);
        break;
    case HomeForm::Replacing:
        if (auto* h = newHome()) nav->replace(h);
        break;
    case HomeForm::Returning: nav->popUntilFirst(); break;
    case HomeForm::Pushing:
        if (auto* h = newHome()) nav->push(h);
        break;
    case HomeForm::None: break;
    }
}

QToolButton* backButton(ui::Screen* screen, const QColor& color)
{
    auto* b = new QToolButton;
    b->setIcon(kit::icon(QStringLiteral("arrow_back"), color, 24));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setAccessibleName(QStringLiteral("Back"));
    b->setToolTip(QStringLiteral("Back"));
    QObject::connect(b, &QToolButton::clicked, screen, [screen] {
        if (auto* nav = screen->navigator()) nav->pop();
    });
    return b;
}
} // namespace

namespace kit {

QFont font(qreal px, int weight)
{
    QFont f(QStringLiteral("Poppins"));
    f.setPixelSize(qRound(px));
    f.setWeight(QFont::Weight(weight));
    return f;
}

QPixmap pixmap(const QString& name, const QColor& color, int px)
{
    // Material Icons ligature font from the system; a plain dot when missing.
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(px);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRect(0, 0, px, px), Qt::AlignCenter, name);
    return pm;
}

QIcon icon(const QString& name, const QColor& color, int px) { return QIcon(pixmap(name, color, px)); }

QLabel* label(const QString& text, qreal px, int weight, const QColor& color, Qt::Alignment align)
{
    auto* l = new QLabel(text);
    l->setFont(font(px, weight));
    l->setAlignment(align);
    l->setWordWrap(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

QWidget* progress()
{
    auto* w = new QWidget;
    auto* lay = new QVBoxLayout(w);
    auto* bar = new QProgressBar;
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(120);
    bar->setAccessibleName(QStringLiteral("Loading"));
    lay->addStretch();
    lay->addWidget(bar, 0, Qt::AlignCenter);
    lay->addStretch();
    return w;
}

QWidget* brandBar(ui::Screen* screen, HomeForm form)
{
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("BrandAppBar"));
    auto* lay = new QHBoxLayout(bar);
    lay->setContentsMargins(8, 4, 16, 4);
    lay->addWidget(backButton(screen, Qt::black));
    lay->addStretch();
    auto* name = new QPushButton(QStringLiteral("ZORVANE"));
    name->setFlat(true);
    name->setFont(font(22, QFont::Bold));
    name->setStyleSheet(QStringLiteral("color:#001999;border:none;"));
    name->setAccessibleName(QStringLiteral("ZORVANE"));
    QObject::connect(name, &QPushButton::clicked, screen, [screen, form] { goHome(screen, form); });
    lay->addWidget(name);
    return bar;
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
    setObjectName(QStringLiteral("TitleBar"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    setFixedHeight(56);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(8, 4, 16, 4);
    lay->addWidget(backButton(screen, foreground));
    _title = kit::label(title, 20, QFont::Medium, foreground, centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    _title->setWordWrap(false);
    lay->addWidget(_title, 1);
    if (centred) lay->addSpacing(40);
}

void TitleBar::setTitle(const QString& title) { _title->setText(title); }
QString TitleBar::title() const { return _title->text(); }

SearchBox::SearchBox(const QString& hint, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("SearchBox"));
    setStyleSheet(QStringLiteral("#SearchBox{background:white;border:1px solid #D0D0D0;border-radius:25px;}"
                                 "QLineEdit{border:none;background:transparent;}"));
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
    connect(_field, &QLineEdit::textChanged, this, &SearchBox::textChanged);
}

QString SearchBox::text() const { return _field->text(); }

} // namespace zv::kinds
