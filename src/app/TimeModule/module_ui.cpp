/*
 * Provides shared widget builders for the time module: styled labels, gradient buttons, the title
 * bar, white cards, a scrolling column, a clickable card and Sheet, a modal card inside the
 * window. Sheet parents itself to the owner's navigator if there is one, and to the owner
 * otherwise. It covers that widget, follows its resizes through an event filter and deletes itself
 * when the owner is destroyed. pickTime and pickDate build a Sheet with an OK/Cancel row and
 * report the choice, or none, through one callback shared by both buttons. The 24-hour choice
 * comes from the system locale unless setUse24HourTime forces it.
 */
#include <QScrollArea>
#include "app/TimeModule/module_ui.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/screen.h"

namespace zv::app::time {

// The colour becomes "#RRGGBB" for style sheets, and any alpha is dropped.
static QString css(QRgb c) { return QColor(c).name(QColor::HexRgb); }

QLabel* iconLabel(const QString& name, QRgb color, int px, QWidget* parent)
{
    // fromRgba keeps the alpha of the colour, unlike css().
    return new ui::IconLabel(name, QColor::fromRgba(color), px, parent);
}

QLabel* textLabel(const QString& text, int px, int weight, QRgb color, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    // The colour is set through the style sheet, with a transparent background so the label blends
    // into any card.
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
    l->setAccessibleName(text);
    return l;
}

void setLabelText(QLabel* l, const QString& text)
{
    // Only a changed text is written, so repeated refreshes leave an unchanged label alone, and
    // the accessible name stays in step with the text.
    if (l->text() != text) {
        l->setText(text);
        l->setAccessibleName(text);
    }
}

QPushButton* gradientButton(const QString& text, QWidget* parent, QRgb from, QRgb to)
{
    auto* b = new QPushButton(text, parent);
    // The text is trimmed because button texts may carry padding spaces that a screen reader
    // should not hear.
    b->setAccessibleName(text.trimmed());
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(48);
    b->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: 600; font-size: 15px; border: none; border-radius: 14px;"
                                    " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2); padding: 10px 18px; }")
                         .arg(css(from), css(to)));
    return b;
}

QWidget* moduleTitleBar(const QString& title, ui::Screen* screen)
{
    auto* bar = new QWidget(screen);
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    auto* back = new QToolButton(bar);
    back->setText(QStringLiteral("←"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setAutoRaise(true);
    back->setFixedWidth(40);
    back->setStyleSheet(QStringLiteral("font-size: 22px; color: #1E3A5F;"));
    // Using the screen as context drops the connection when the screen is destroyed. A screen
    // without a navigator makes the button do nothing.
    QObject::connect(back, &QToolButton::clicked, screen, [screen] {
        if (screen->navigator()) screen->navigator()->pop();
    });
    row->addWidget(back);
    auto* t = textLabel(title, 20, QFont::Bold, kNavy, bar);
    t->setAlignment(Qt::AlignCenter);
    row->addWidget(t, 1);
    // The spacing matches the 40-unit back button, so the title sits at the true centre of the
    // bar.
    row->addSpacing(40); // keeps the title centred
    return bar;
}

QFrame* whiteCard(QWidget* parent)
{
    auto* f = new QFrame(parent);
    // The object-name selector keeps the border and radius on the card itself, so they do not
    // cascade into its child widgets.
    f->setObjectName(QStringLiteral("whiteCard"));
    f->setStyleSheet(QStringLiteral("#whiteCard { background: white; border-radius: 16px; border: 1px solid #E3E8F2; }"));
    return f;
}

ClickableCard::ClickableCard(QWidget* parent) : QFrame(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ClickableCard::mouseReleaseEvent(QMouseEvent* e)
{
    QFrame::mouseReleaseEvent(e);
    // The base handler runs first. A release outside the card cancels the click, as a button
    // would.
    if (rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

void ClickableCard::keyPressEvent(QKeyEvent* e)
{
    // Return, Enter and Space emit the same signal as a click, because the card takes keyboard
    // focus. Other keys go to QFrame.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)
        Q_EMIT clicked();
    else
        QFrame::keyPressEvent(e);
}

Sheet::Sheet(ui::Screen* owner, const QString& title)
    : QWidget(ui::Navigator::of(owner) ? static_cast<QWidget*>(ui::Navigator::of(owner)) : static_cast<QWidget*>(owner))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    _card = new QFrame(this);
    _card->setObjectName(QStringLiteral("sheetCard"));
    _card->setStyleSheet(QStringLiteral("#sheetCard { background: white; border-radius: 20px; }"));
    _body = new QVBoxLayout(_card);
    _body->setContentsMargins(24, 20, 24, 20);
    _body->setSpacing(12);
    _titleRow = new QHBoxLayout;
    auto* t = textLabel(title, 20, QFont::Bold, kNavy, _card);
    t->setWordWrap(true);
    _titleRow->addWidget(t, 1);
    _body->addLayout(_titleRow);
    // Closing the screen takes its dialog along.
    connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    // The filter lets fit() track each resize of the covered widget.
    parentWidget()->installEventFilter(this);
    // The sheet stays hidden until open(), so callers can fill the body first and fit() can size
    // the card to its final content.
    hide();
}

void Sheet::open()
{
    // fit() runs before show() so that the first frame already has the final geometry.
    fit();
    show();
    raise();
    setFocus();
}

void Sheet::addTitleWidget(QWidget* w, bool leading)
{
    w->setParent(_card);
    if (leading)
        _titleRow->insertWidget(0, w);
    else
        _titleRow->addWidget(w);
}

void Sheet::dismiss()
{
    hide();
    // deleteLater is used because dismiss runs from click handlers of the sheet's own buttons.
    // Deleting at once would destroy the sender while its signal is still running.
    deleteLater();
}

void Sheet::fit()
{
    setGeometry(parentWidget()->rect());
    // The card is 40 less than the sheet's width, kept within 260 and 440: a 360-wide parent gives
    // 320, a 1000-wide parent gives 440, and a 200-wide parent still gives 260.
    const int w = qMin(440, qMax(260, width() - 40));
    _card->setFixedWidth(w);
    _card->adjustSize();
    // The card is centred, but its top never goes above 10, so the top of a card taller than the
    // window stays on screen.
    _card->move((width() - _card->width()) / 2, qMax(10, (height() - _card->height()) / 2));
}

void Sheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

// Accepting every press and key keeps input from reaching the widgets under the dim overlay. Only
// the sheet's own controls can close it.
void Sheet::mousePressEvent(QMouseEvent* e) { e->accept(); }
void Sheet::keyPressEvent(QKeyEvent* e) { e->accept(); }

bool Sheet::eventFilter(QObject* o, QEvent* e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        fit();
    return QWidget::eventFilter(o, e);
}

static std::optional<bool>& forced24()
{
    static std::optional<bool> f;
    return f;
}

bool use24HourTime()
{
    // A forced value wins over the locale.
    if (forced24())
        return *forced24();
    const QString f = QLocale::system().timeFormat(QLocale::ShortFormat);
    // A short time format that contains an AM/PM marker, in either case, means 12-hour time.
    return !f.contains(QLatin1String("AP"), Qt::CaseInsensitive);
}

void setUse24HourTime(std::optional<bool> forced) { forced24() = forced; }

QString timeText(const QTime& t)
{
    if (!t.isValid())
        return QString();
    if (use24HourTime())
        return t.toString(QStringLiteral("HH:mm"));
    // In 12-hour form, 13:05 gives "1:05 PM", 0:30 gives "12:30 AM" and 12:00 gives "12:00 PM".
    int h = t.hour() % 12;
    if (h == 0) h = 12;
    return QString::number(h) + QLatin1Char(':') + QString::number(t.minute()).rightJustified(2, QLatin1Char('0'))
        + (t.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

// The buttons are created without a parent and get one when the row is added to a layout inside
// the sheet's card.
static QHBoxLayout* okCancelRow(Sheet* sheet, QPushButton** ok, QPushButton** cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    *cancel = new QPushButton(QStringLiteral("Cancel"));
    (*cancel)->setAccessibleName(QStringLiteral("Cancel"));
    (*cancel)->setFlat(true);
    *ok = new QPushButton(QStringLiteral("OK"));
    (*ok)->setAccessibleName(QStringLiteral("OK"));
    (*ok)->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border-radius: 10px; padding: 8px 18px; }").arg(css(kNavy)));
    row->addWidget(*cancel);
    row->addWidget(*ok);
    return row;
}

void pickTime(ui::Screen* owner, QTime start, bool plannerColours, std::function<void(std::optional<QTime>)> done)
{
    auto* sheet = new Sheet(owner, QStringLiteral("Select time"));
    auto* edit = new QTimeEdit(start);
    edit->setAccessibleName(QStringLiteral("Time"));
    // The editor uses the same 24-hour rule as timeText, so the picked time looks the way it will
    // be shown.
    edit->setDisplayFormat(use24HourTime() ? QStringLiteral("HH:mm") : QStringLiteral("h:mm AP"));
    if (plannerColours)
        edit->setStyleSheet(QStringLiteral("QTimeEdit { color: %1; background: white; font-size: 22px; padding: 6px; }").arg(css(kNavy)));
    sheet->body()->addWidget(edit);
    QPushButton *ok = nullptr, *cancel = nullptr;
    sheet->body()->addLayout(okCancelRow(sheet, &ok, &cancel));
    sheet->open();
    // The callback is moved into one shared object so that both button lambdas can hold it.
    auto cb = std::make_shared<std::function<void(std::optional<QTime>)>>(std::move(done));
    // The time is read, then the sheet is hidden and its deletion scheduled, and only then is the
    // callback run. Using the sheet as context drops both connections once the sheet is deleted.
    QObject::connect(ok, &QPushButton::clicked, sheet, [sheet, edit, cb] { auto t = edit->time(); sheet->dismiss(); (*cb)(t); });
    QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet, cb] { sheet->dismiss(); (*cb)(std::nullopt); });
}

void pickDate(ui::Screen* owner, QDate start, QDate min, QDate max, std::function<void(std::optional<QDate>)> done)
{
    auto* sheet = new Sheet(owner, QStringLiteral("Select date"));
    auto* cal = new QCalendarWidget;
    cal->setAccessibleName(QStringLiteral("Date"));
    cal->setDateRange(min, max);
    cal->setSelectedDate(start);
    sheet->body()->addWidget(cal);
    QPushButton *ok = nullptr, *cancel = nullptr;
    sheet->body()->addLayout(okCancelRow(sheet, &ok, &cancel));
    sheet->open();
    auto cb = std::make_shared<std::function<void(std::optional<QDate>)>>(std::move(done));
    // As with pickTime, the choice is read before dismissing, and cancelling reports none.
    QObject::connect(ok, &QPushButton::clicked, sheet, [sheet, cal, cb] { auto d = cal->selectedDate(); sheet->dismiss(); (*cb)(d); });
    QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet, cb] { sheet->dismiss(); (*cb)(std::nullopt); });
}

} // namespace zv::app::time

namespace zv::app::time {

QVBoxLayout* scrollingColumn(QVBoxLayout* outer, const QMargins& margins, int spacing)
{
    // The scroll area takes outer's parent widget; the content widget gets its parent through
    // setWidget.
    auto* scroll = new QScrollArea(outer->parentWidget());
    // With a resizable widget, the content stretches to the viewport's width, so the column never
    // scrolls sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Both the viewport and the content are transparent, so the screen's own background shows
    // through.
    scroll->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* content = new QWidget;
    content->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(margins);
    col->setSpacing(spacing);
    scroll->setWidget(content);
    // A stretch of 1 gives the scroll area all the spare height in outer.
    outer->addWidget(scroll, 1);
    return col;
}

QPushButton* Sheet::addActions(const QString& primary, QRgb primaryColor, const QString& cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancelButton = new QPushButton(cancel);
    cancelButton->setAccessibleName(cancel);
    cancelButton->setFlat(true);
    auto* primaryButton = new QPushButton(primary);
    primaryButton->setAccessibleName(primary);
    primaryButton->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: %1; border-radius: 10px; padding: 8px 18px; }")
            .arg(QColor::fromRgba(primaryColor).name()));
    row->addWidget(cancelButton);
    row->addWidget(primaryButton);
    body()->addLayout(row);
    // Only cancel is wired here. A caller that connects the primary button must call dismiss
    // itself if the sheet should close.
    connect(cancelButton, &QPushButton::clicked, this, &Sheet::dismiss);
    return primaryButton;
}

} // namespace zv::app::time
