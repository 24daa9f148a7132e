/*
 * Builds three solved-paper screens: a searchable list of years with bookmarks, a grid of question
 * chips for one year, and a viewer that fetches one question's PDF. The year list shows a progress
 * page until `fetchBookmarkedYears` clears `_loading`. Every change goes through `_rebuild`, which
 * regroups the years by the search text and marks the bookmarked ones. Bookmarks live in an array
 * field of the "users/<uid>" document and are toggled optimistically, then rolled back if the
 * write fails. Tapping a chip pushes the configured PDF screen. `PDFScreen` runs its fetch
 * function and switches between progress, failure text and the PDF pane.
 */
#include "kinds/solved_papers.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "kinds/bookmarks.h"
#include "kinds/open_pdf.h"
#include "kinds/pdf_location.h"
#include "kinds/pdf_pane.h"
#include "kinds/year_grid.h"
#include "platform/base/log.h"
#include "ui/async.h"
#include "ui/navigator.h"

namespace zv::kinds {

// ---- list of years ---------------------------------------------------------

SolvedPapersScreen::SolvedPapersScreen(SolvedPapersConfig config) : _config(std::move(config))
{
    // The user id is read once here. Both bookmark methods treat an empty id as logged out.
    _uid = currentUserId();
    setStyleSheet(QString::fromUtf8("background:white;"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(kit::brandBar(this, _config.home));
    _stack = new QStackedWidget;
    // Page 0 is the progress view and page 1 the year list; `_rebuild` selects pages by these
    // indexes.
    _stack->addWidget(kit::progress());
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(16, 10, 16, 10);
    auto* search = new SearchBox;
    lay->addWidget(search);
    _groups = addYearGroupsSection(lay, _config.heading, _config.hint);
    _stack->addWidget(page);
    outer->addWidget(_stack, 1);

    connect(search, &SearchBox::textChanged, this, [this](const QString& t) {
        _search = t;
        _rebuild();
    });
    connect(_groups, &YearGroupsView::clicked, this, [this](int year) {
        // `getYearScreen` never returns null, so the push always receives a screen.
        if (navigator()) navigator()->push(getYearScreen(year));
    });
    connect(_groups, &YearGroupsView::longPressed, this, [this](int year) { ui::fireAndForget(toggleBookmark(year)); });
    // `_loading` is still set at this point, so this call only shows the progress page.
    _rebuild();
    ui::fireAndForget(fetchBookmarkedYears());
}

ui::Screen* SolvedPapersScreen::getYearScreen(int year) const
{
    // Falls back to an empty screen when there is no factory or it yields null.
    ui::Screen* s = _config.yearScreen ? _config.yearScreen(year) : nullptr;
    return s ? s : new ui::Screen;
}

QCoro::Task<void> SolvedPapersScreen::fetchBookmarkedYears()
{
    auto guard = this->guard();
    // With no user there is nothing to read, so the list is shown at once without marks.
    if (_uid.isEmpty()) {
        // Nobody to read bookmarks for: the list works without marks.
        _loading = false;
        _rebuild();
        showMessage(QString::fromUtf8("Please log in to bookmark papers."));
        co_return;
    }
    QList<int> years;
    try {
        const QString doc = QString::fromUtf8("users/") + _uid;
        const QVariantList stored = co_await readArrayField(doc, _config.bookmarkField);
        if (!guard) co_return;
        for (const auto& v : stored) {
            bool ok = false;
            const qint64 y = v.toLongLong(&ok);
            // Only integer variants are accepted; a double such as 2020.0 converts but is still
            // rejected. One bad element abandons the whole read, and `_bookmarked` keeps its
            // earlier value.
            if (!ok || (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int)) throw std::runtime_error("a bookmarked year is not a whole number");
            // Drops duplicate years, so a year stored twice is marked once.
            if (!years.contains(int(y))) years << int(y);
        }
        _bookmarked = years;
    } catch (const std::exception& e) {
        zlog(QString::fromUtf8("❌ Error fetching bookmarks: ") + QString::fromUtf8(e.what()));
        // On any failure the list is still shown, unless the screen is already gone.
        if (!guard) co_return;
    }
    _loading = false;
    _rebuild();
}

QCoro::Task<void> SolvedPapersScreen::toggleBookmark(int year)
{
    if (_uid.isEmpty()) {
        showMessage(QString::fromUtf8("Please log in to bookmark papers."));
        co_return;
    }
    // Ignores a second toggle for a year whose write is still pending, so two rollbacks cannot
    // interleave.
    if (_writing.contains(year)) co_return;
    auto guard = this->guard();
    // Updates the mark before the write so the list reacts immediately. `add` records which way
    // the write should go.
    const bool add = !_bookmarked.contains(year);
    if (add) _bookmarked << year;
    else _bookmarked.removeAll(year);
    _writing.insert(year);
    _rebuild();
    try {
        const QString doc = QString::fromUtf8("users/") + _uid;
        const QVariant value = qint64(year);
        // `add` tells the write whether to insert the year or remove it from the array field.
        co_await toggleArrayValue(doc, _config.bookmarkField, value, add);
    } catch (const std::exception& e) {
        if (!guard) co_return;
        // Not saved: the mark goes back to what is stored.
        if (add) _bookmarked.removeAll(year);
        else _bookmarked << year;
        _writing.remove(year);
        _rebuild();
        showMessage(QString::fromUtf8("Error updating bookmark: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    // After a successful write, the year becomes toggleable again, but only if the screen still
    // exists.
    if (guard) _writing.remove(year);
}

void SolvedPapersScreen::_rebuild()
{
    _stack->setCurrentIndex(_loading ? 0 : 1);
    if (_loading) return;
    // The bookmarks are passed as a set alongside the years grouped by the current search text.
    _groups->show(groupYears(_config.years, _config.groups, _search), QSet<int>(_bookmarked.begin(), _bookmarked.end()));
}

// ---- one year --------------------------------------------------------------

namespace {
// A tappable chip that paints "Question" followed by a blue badge holding the label's last word.
class QuestionChip : public QFrame {
public:
    QuestionChip(const QString& label, QWidget* parent) : QFrame(parent), _label(label)
    {
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(60);
        QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
        sp.setHeightForWidth(true);
        setSizePolicy(sp);
    }
    // Keeps a fixed shape. Example: a 330 px wide chip is 150 px tall, and `setMinimumHeight`
    // keeps it at least 60.
    int heightForWidth(int w) const override { return int(w / 2.2); }
    bool hasHeightForWidth() const override { return true; }
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap) onTap();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Insets the box by 6 px so the shadow, drawn 2 px lower with low alpha, fits inside the
        // widget.
        const QRect r = rect().adjusted(6, 6, -6, -6);
        QPainterPath box;
        box.addRoundedRect(r, 12, 12);
        p.fillPath(box.translated(0, 2), QColor(0, 0, 0, 18));
        p.fillPath(box, Qt::white);
        p.setPen(QPen(QColor(0xFFDDDDDD), 1));
        p.drawPath(box);
        // Takes the last space-separated word: "Question 12" gives "12", and a label with no space
        // is used whole.
        const QString number = _label.section(QLatin1Char(' '), -1);
        const QFont word = kit::font(15, QFont::Bold);
        const QFont num = kit::font(14, QFont::Bold);
        const int wordW = QFontMetrics(word).horizontalAdvance(QString::fromUtf8("Question"));
        const int badgeW = QFontMetrics(num).horizontalAdvance(number) + 16;
        // Centres the word, an 8 px gap and the badge as one block. The badge width is the
        // number's width plus 16 px of padding.
        int x = r.center().x() - (wordW + 8 + badgeW) / 2;
        p.setFont(word);
        p.setPen(Qt::black);
        p.drawText(QRect(x, r.top(), wordW, r.height()), Qt::AlignVCenter, QString::fromUtf8("Question"));
        x += wordW + 8;
        QPainterPath badge;
        const QRect br(x, r.center().y() - 12, badgeW, 24);
        badge.addRoundedRect(br, 8, 8);
        p.fillPath(badge, QColor(0xFF002AFF));
        p.setFont(num);
        p.setPen(Qt::white);
        p.drawText(br, Qt::AlignCenter, number);
    }

private:
    QString _label;
};
} // namespace

SolvedYearScreen::SolvedYearScreen(SolvedYearConfig config) : _config(std::move(config))
{
    setStyleSheet(QString::fromUtf8("background:white;"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(kit::brandBar(this, _config.home));
    auto* lay = new QVBoxLayout;
    lay->setContentsMargins(16, 10, 16, 10);
    lay->addWidget(kit::label(_config.heading, 22, QFont::Bold, Qt::black, Qt::AlignCenter));
    lay->addWidget(kit::label(QString::fromUtf8("Select a question to view the solved paper."), 16, QFont::Normal, Qt::gray,
                              Qt::AlignCenter));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* grid = new QWidget;
    auto* gl = new QGridLayout(grid);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(0);
    for (int i = 0; i < _config.questions.size(); ++i) {
        // Each question is a (label, location) pair; the location is what the PDF factory
        // receives.
        const auto [label, location] = _config.questions[i];
        auto* chip = new QuestionChip(label, grid);
        // The PDF title is the configured prefix followed by the chip's label.
        chip->onTap = [this, label, location] { _openPdf(location, _config.pdfTitlePrefix + label); };
        // Fills two columns row by row. Example: i = 5 lands at row 2, column 1.
        gl->addWidget(chip, i / 2, i % 2);
    }
    gl->setColumnStretch(0, 1);
    gl->setColumnStretch(1, 1);
    // Stretches the row after the last one so the chips stay at the top. Example: 5 questions use
    // rows 0–2, and row (5+1)/2 = 3 takes the stretch.
    gl->setRowStretch(int(_config.questions.size() + 1) / 2, 1);
    scroll->setWidget(grid);
    lay->addWidget(scroll, 1);
    outer->addLayout(lay, 1);
}

QStringList SolvedYearScreen::chipLabels() const
{
    QStringList out;
    // Reads the labels from the config, not from the chip widgets.
    for (const auto& q : _config.questions) out << q.first;
    return out;
}

void SolvedYearScreen::_openPdf(const QString& location, const QString& title)
{
    // Does nothing without a navigator or a PDF factory, and a null screen is not pushed.
    if (!navigator() || !_config.pdfScreen) return;
    if (auto* s = _config.pdfScreen(location, title)) navigator()->push(s);
}

// ---- one solved question's PDF ---------------------------------------------

PdfScreenConfig proxyPdfScreenConfig(PdfViewForm form)
{
    // Only `form` and `fetch` are set; every other field keeps its default. The fetch uses the
    // `Short` form of `openPdfSecurely`.
    PdfScreenConfig c;
    c.form = form;
    c.fetch = [](QString location, QString name) {
        return openPdfSecurely(std::move(location), std::move(name), PdfFetchOptions{PdfFetchForm::Short});
    };
    return c;
}

PDFScreen::PDFScreen(QString location, QString title, PdfScreenConfig config)
    : _location(std::move(location)), _title(std::move(title)), _config(std::move(config))
{
    setStyleSheet(QString::fromUtf8("background:white;"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The bar colour and the failure text below both depend on the form.
    const QColor bar = _config.form == PdfViewForm::FileTesting ? QColor(0xFF0A1A3A) : QColor(0xFF07165E);
    outer->addWidget(kit::titleBar(this, _title, bar, Qt::white));
    _stack = new QStackedWidget;
    _stack->addWidget(kit::progress());
    const QString failText = _config.form == PdfViewForm::Standard      ? QString::fromUtf8("Failed to load PDF.")
                             : _config.form == PdfViewForm::FileTesting ? QString::fromUtf8("Failed to load PDF content or file not found.")
                                                                        : QString::fromUtf8("Failed to load PDF");
    _failed = kit::label(failText, 16, QFont::Normal, QColor(0xFF424242), Qt::AlignCenter);
    _stack->addWidget(_failed);
    _pane = new PdfPane;
    // The `Plain` form keeps the pane's own page spacing.
    if (_config.form != PdfViewForm::Plain) _pane->setPageSpacing(4);
    _stack->addWidget(_pane);
    outer->addWidget(_stack, 1);
    // Shows the initial page. `_loadSecurePdf` then sets `_loading` and shows progress before it
    // fetches.
    _rebuild();
    ui::fireAndForget(_loadSecurePdf());
}

// Returns the failure text only while the failure page is current, and an empty string otherwise.
QString PDFScreen::bodyText() const { return _stack->currentWidget() == _failed ? _failed->text() : QString(); }

void PDFScreen::_rebuild()
{
    if (_loading) return _stack->setCurrentIndex(0);
    // A returned path is enough, except for `FileTesting`, which also requires the file to exist
    // on disk.
    const bool usable = _localPath && (_config.form != PdfViewForm::FileTesting || QFileInfo::exists(*_localPath));
    if (!usable) return _stack->setCurrentWidget(_failed);
    _stack->setCurrentWidget(_pane);
    // Reopens the pane only when the path changes, so repeated rebuilds do not reload the same
    // file.
    if (_shownFile != *_localPath) {
        _shownFile = *_localPath;
        _pane->openFile(*_localPath);
    }
}

QString PDFScreen::_localName() const
{
    // A configured `localName` overrides the default, which is the cleaned title.
    if (_config.localName) return _config.localName(_title);
    return cleanedTitle(_title);
}

void PDFScreen::_showErrorSnackBar()
{
    // Skipped once the screen is no longer mounted.
    if (!isMounted()) return;
    showMessage(_config.failureMessage, 4000);
    _loading = false;
    _rebuild();
}

QCoro::Task<void> PDFScreen::_loadSecurePdf()
{
    auto guard = this->guard();
    _loading = true;
    _rebuild();
    const QString name = _localName();
    std::optional<QString> file;
    // Any exception from the fetch is treated as no file.
    try {
        file = co_await _config.fetch(_location, name);
    } catch (...) {
        file.reset();
    }
    // Nothing is touched if the screen was destroyed while the fetch was pending.
    if (!guard) co_return;
    _localPath = file;
    _loading = false;
    _rebuild();
    // The error message appears when the fetch gave no path or the path is missing on disk.
    if (!file || !QFileInfo::exists(*file)) _showErrorSnackBar();
}

} // namespace zv::kinds
