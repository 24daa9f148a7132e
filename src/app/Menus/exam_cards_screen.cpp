/*
 * Builds the exam menus that lead from the dashboard to each examination. ExamCardsScreen turns an
 * ExamCardsConfig into a brand bar, an optional search box, a heading and tappable cards placed by
 * one of three layouts. The six menu subclasses differ only in the config they pass. Tapping a
 * card asks the registry for the screen named by the card's target and pushes it onto the
 * navigator. CSSExamsScreen reuses buildExamCard, but it rebuilds its grid on every search edit
 * and lays it out again on every resize.
 */
#include "app/Menus/exam_cards_screen.h"
#include "ui/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/Menus/menu_widgets.h"
#include "app/Shell/shell_style.h"
#include "platform/base/log.h"
#include "ui/navigator.h"
#include "ui/tap_area.h"
#include "ui/registry.h"

namespace zv::app::menus {
using shell::makeLabel;

namespace {
using CardWidget = ui::TapArea;
} // namespace

// Static so that CSSExamsScreen, which is not an ExamCardsScreen, can build the same cards. The
// TapArea takes onTap, which makes the whole card the tap target.
QWidget* ExamCardsScreen::buildExamCard(const ExamCard& card, int imageSize, std::function<void()> onTap, QWidget* parent)
{
    auto* w = new CardWidget(std::move(onTap), parent);
    w->setObjectName(QStringLiteral("examCard"));
    // Without WA_StyledBackground, a plain widget subclass does not paint the #examCard background
    // and rounded corners from its style sheet.
    w->setAttribute(Qt::WA_StyledBackground, true);
    w->setStyleSheet(QStringLiteral("#examCard { background: white; border-radius: 16px; }"));
    // Screen readers get the title on one line: "Assistant & Deputy\nSuperintendent of Jail"
    // becomes "Assistant & Deputy Superintendent of Jail".
    w->setAccessibleName(QString(card.title).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    ui::theme::setSoftShadow(w, 12, 3, QColor(0, 0, 0, 40));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(8);
    auto* pic = new QLabel(w);
    pic->setAlignment(Qt::AlignCenter);
    // The fixed height keeps the text of every card at the same offset even when images differ in
    // shape. With imageSize 80, a 200x100 image scales to 80x40 but still takes an 80-pixel row.
    pic->setFixedHeight(imageSize);
    // card.image is a path in the Qt resource system, so "assets/fpsc.png" loads
    // ":/assets/fpsc.png". A missing resource gives an empty picture, not an error.
    pic->setPixmap(QPixmap(QStringLiteral(":/") + card.image)
                       .scaled(imageSize, imageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    col->addWidget(pic);
    col->addWidget(makeLabel(card.title, 16, QFont::DemiBold, Qt::black, w, Qt::AlignCenter));
    col->addWidget(makeLabel(QStringLiteral("see more"), 14, QFont::DemiBold, QColor(shell::kAccentBlue), w, Qt::AlignCenter));
    // Runs after every label exists, so presses on the picture or the text reach the card. A label
    // added after this line would catch taps on itself.
    for (auto* l : w->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

// Does nothing when the screen has no navigator or when no screen is registered under target, so a
// mistyped target leaves its card inert.
void ExamCardsScreen::openTarget(const QString& target)
{
    if (auto* n = ui::Navigator::of(this))
        if (auto* s = ui::registry::create(target)) n->push(s);
}

ExamCardsScreen::ExamCardsScreen(ExamCardsConfig config) : _config(std::move(config))
{
    // The type selector uses "--" for the namespace separators. It matches this screen and its
    // subclasses, but not the cards or labels inside.
    setStyleSheet(QStringLiteral("zv--app--menus--ExamCardsScreen { background: white; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Only CompetitiveExamsScreen passes TitleTap::Clearing; every other menu keeps the Replacing
    // default.
    outer->addWidget(shell::makeBrandBar(this, _config.titleTap, shell::TitleDirection::BottomToTop));
    if (_config.searchBox) {
        auto* box = makeSearchBox(QStringLiteral("Search"), this, nullptr);
        auto* wrap = new QHBoxLayout;
        wrap->setContentsMargins(16, 8, 16, 8);
        wrap->addWidget(box);
        outer->addLayout(wrap);
    }

    QWidget* page = nullptr;
    QVBoxLayout* col = nullptr;
    if (_config.scrolls) {
        auto* scroll = new QScrollArea(this);
        // A resizable widget makes the page follow the viewport width, so FullWidthList cards
        // stretch across it.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Created without a parent because setWidget reparents the page, and the scroll area then
        // owns it.
        page = new QWidget;
        page->setObjectName(QStringLiteral("menuPage"));
        page->setStyleSheet(QStringLiteral("#menuPage { background: white; }"));
        scroll->setWidget(page);
        outer->addWidget(scroll, 1);
    } else {
        // Without scrolls the page sits directly in the outer layout, as KPPSCExamsScreen and
        // PPSCScreen request.
        page = new QWidget(this);
        outer->addWidget(page, 1);
    }
    col = new QVBoxLayout(page);
    col->setContentsMargins(16, 8, 16, 24);
    col->setSpacing(16);
    col->addWidget(makeLabel(_config.heading, 24, QFont::Bold, Qt::black, page, Qt::AlignCenter));
    col->addWidget(makeLabel(_config.subheading, 15, QFont::Normal, Qt::gray, page, Qt::AlignCenter));

    // target is copied into each closure because c is only a loop reference.
    auto tapFor = [this](const QString& target) { return [this, target] { openTarget(target); }; };
    switch (_config.layout) {
    case ExamCardsLayout::FullWidthList:
        for (const ExamCard& c : _config.cards) col->addWidget(buildExamCard(c, _config.imageSize, tapFor(c.target), page));
        break;
    case ExamCardsLayout::CenteredColumn:
        for (const ExamCard& c : _config.cards) {
            auto* w = buildExamCard(c, _config.imageSize, tapFor(c.target), page);
            // cardWidth is used only in this layout; FullWidthList and PunjabGrid ignore it.
            w->setFixedWidth(_config.cardWidth);
            col->addWidget(w, 0, Qt::AlignHCenter);
        }
        break;
    case ExamCardsLayout::PunjabGrid: {
        auto* gridBox = new QWidget(page);
        gridBox->setMaximumWidth(640);
        auto* grid = new QGridLayout(gridBox);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(16);
        // Only the first two cards fill row 0; with a single card, only column 0 is used.
        for (int i = 0; i < _config.cards.size() && i < 2; ++i)
            grid->addWidget(buildExamCard(_config.cards[i], _config.imageSize, tapFor(_config.cards[i].target), gridBox), 0, i);
        col->addWidget(gridBox, 0, Qt::AlignHCenter);
        // The third card goes under the grid at a fixed 300 by 180. Cards after the third are not
        // placed by this layout.
        if (_config.cards.size() > 2) {
            auto* alone = buildExamCard(_config.cards[2], _config.imageSize, tapFor(_config.cards[2].target), page);
            alone->setFixedSize(300, 180);
            col->addWidget(alone, 0, Qt::AlignHCenter);
        }
        break;
    }
    }
    // The stretch keeps the cards at the top when the page is taller than its content.
    col->addStretch(1);
}

// Designated initializers must follow ExamCardsConfig's member order, so reordering these fields
// breaks the build. Omitted fields keep their defaults: searchBox stays false and scrolls stays
// true.
CompetitiveExamsScreen::CompetitiveExamsScreen()
    : ExamCardsScreen({.heading = QStringLiteral("Competitive Exams"),
                       .subheading = QStringLiteral("Prepare for government and public\nservice exams"),
                       .cards = {{QStringLiteral("Federal Public Service Commission"), QStringLiteral("assets/fpsc.png"), QStringLiteral("FPSCExamsScreen")},
                                 {QStringLiteral("Provincial Management Service"), QStringLiteral("assets/pms.png"), QStringLiteral("PMSExamScreen")},
                                 {QStringLiteral("Ministry of Defence"), QStringLiteral("assets/defence.png"), QStringLiteral("MODScreen")}},
                       .titleTap = shell::TitleTap::Clearing,
                       .layout = ExamCardsLayout::FullWidthList,
                       .imageSize = 80})
{
}

FPSCExamsScreen::FPSCExamsScreen()
    : ExamCardsScreen({.heading = QStringLiteral("FPSC Exams"),
                       .subheading = QStringLiteral("Prepare for Federal Public Service\nCommission exams"),
                       .cards = {{QStringLiteral("Central Superior Services"), QStringLiteral("assets/superior.png"), QStringLiteral("CSSExamsScreen")},
                                 {QStringLiteral("Airport Security Force"), QStringLiteral("assets/trust.png"), QStringLiteral("ASFScreen")},
                                 {QStringLiteral("Federal Investigation Agency"), QStringLiteral("assets/FIA.png"), QStringLiteral("FIAScreen")}},
                       .layout = ExamCardsLayout::CenteredColumn,
                       .cardWidth = 360,
                       .imageSize = 80})
{
}

PMSExamScreen::PMSExamScreen()
    : ExamCardsScreen({.heading = QStringLiteral("PMS Exams"),
                       .subheading = QStringLiteral("Prepare for Provincial Management \nService exams"),
                       .cards = {{QStringLiteral("KPK Public Service Commission"), QStringLiteral("assets/province.png"), QStringLiteral("KPPSCExamsScreen")},
                                 {QStringLiteral("Punjab Public Service Commission (PPSC)"), QStringLiteral("assets/icon101.png"), QStringLiteral("PPSCScreen")}},
                       .layout = ExamCardsLayout::CenteredColumn,
                       .cardWidth = 320,
                       .imageSize = 60})
{
}

// A single card, with searchBox on and scrolls off, so this page has no scroll area.
KPPSCExamsScreen::KPPSCExamsScreen()
    : ExamCardsScreen({.heading = QStringLiteral("KPPSC Exams"),
                       .subheading = QStringLiteral("Prepare for KPPSC exams with\nstructured resources"),
                       .cards = {{QStringLiteral("Screening"), QStringLiteral("assets/mcq.png"), QStringLiteral("ScreeningScreen")}},
                       .searchBox = true,
                       .layout = ExamCardsLayout::CenteredColumn,
                       .cardWidth = 360,
                       .imageSize = 50,
                       .scrolls = false})
{
}

PPSCScreen::PPSCScreen()
    : ExamCardsScreen({.heading = QStringLiteral("PPSC Exams"),
                       .subheading = QStringLiteral("Prepare for PPSC exams with\nstructured resources"),
                       .cards = {{QStringLiteral("Assistant & Deputy\nSuperintendent of Jail"), QStringLiteral("assets/director.png"), QStringLiteral("ASJScreen")},
                                 {QStringLiteral("PMS Punjab"), QStringLiteral("assets/PMSExam.png"), QStringLiteral("PMSPunjabExamScreen")}},
                       .searchBox = true,
                       .layout = ExamCardsLayout::CenteredColumn,
                       .cardWidth = 360,
                       .imageSize = 50,
                       .scrolls = false})
{
}

// Compulsory and Optional sit side by side with Short Notes alone beneath them. Its PMS_Punjab::
// target names a different screen from the CSS Short Notes card.
PMSPunjabExamScreen::PMSPunjabExamScreen()
    : ExamCardsScreen({.heading = QStringLiteral("PMS Punjab Exams"),
                       .subheading = QStringLiteral("Prepare for PMS Punjab with\nfocused & structured resources"),
                       .cards = {{QStringLiteral("Compulsory Subjects"), QStringLiteral("assets/compulsory.png"), QStringLiteral("PMSCompulsoryScreen")},
                                 {QStringLiteral("Optional Subjects"), QStringLiteral("assets/optional.png"), QStringLiteral("PMSOptionalScreen")},
                                 {QStringLiteral("Short Notes"), QStringLiteral("assets/book.png"), QStringLiteral("PMS_Punjab::ShortNotesScreen")}},
                       .layout = ExamCardsLayout::PunjabGrid,
                       .imageSize = 55})
{
}

// ---------------------------------------------------------------- CSS exams

const QList<ExamCard>& CSSExamsScreen::items()
{
    // Built once, on the first call, and shared by filter() and every instance. Its order is the
    // order the grid shows.
    static const QList<ExamCard> list{
        {QStringLiteral("MCQ Based MPT"), QStringLiteral("assets/mcq.png"), QStringLiteral("MPTScreen")},
        {QStringLiteral("Compulsory Exams"), QStringLiteral("assets/compulsory.png"), QStringLiteral("CompulsoryExamsScreen")},
        {QStringLiteral("Optional Exams"), QStringLiteral("assets/optional.png"), QStringLiteral("OptionalsExamScreen")},
        {QStringLiteral("Short Notes"), QStringLiteral("assets/insights.png"), QStringLiteral("ShortNotesScreen")},
        {QStringLiteral("Daily MCQs"), QStringLiteral("assets/dailymcqs.png"), QStringLiteral("DailyMcqScreen")},
        {QStringLiteral("Book Reviews"), QStringLiteral("assets/book.png"), QStringLiteral("BookReviewsScreen")},
    };
    return list;
}

// A case-insensitive substring match in items() order: "mcq" keeps MCQ Based MPT and Daily MCQs,
// and an empty query keeps all six.
QList<ExamCard> CSSExamsScreen::filter(const QString& query)
{
    QList<ExamCard> out;
    const QString q = query.toLower();
    for (const ExamCard& c : items())
        if (c.title.toLower().contains(q)) out << c;
    return out;
}

// The comparison is strict, so a width of exactly 800 still gives 2 columns.
int CSSExamsScreen::columnsFor(double availableWidth) { return availableWidth > 800 ? 6 : 2; }

// Derives from ui::Screen rather than ExamCardsScreen, so it builds its own layout: brand bar,
// search box, heading, subheading, then a scroll area holding the card grid.
CSSExamsScreen::CSSExamsScreen()
{
    setStyleSheet(QStringLiteral("zv--app--menus--CSSExamsScreen { background: white; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);
    outer->addWidget(shell::makeBrandBar(this, shell::TitleTap::Replacing, shell::TitleDirection::BottomToTop));
    // makeSearchBox stores the new line edit through &_search, and the connect below relies on
    // that pointer being set.
    auto* box = makeSearchBox(QStringLiteral("Search"), this, &_search);
    auto* wrap = new QHBoxLayout;
    wrap->setContentsMargins(16, 0, 16, 0);
    wrap->addWidget(box);
    outer->addLayout(wrap);
    // Every edit stores the text and rebuilds all cells from scratch.
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& t) {
        _query = t;
        _rebuild();
    });
    outer->addWidget(makeLabel(QStringLiteral("CSS Exams"), 24, QFont::Bold, Qt::black, this, Qt::AlignCenter));
    outer->addWidget(makeLabel(QStringLiteral("Prepare for CSS exams with\nstructured resources"), 15, QFont::Normal,
                               Qt::gray, this, Qt::AlignCenter));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    _grid = new QWidget;
    _grid->setObjectName(QStringLiteral("cssGrid"));
    _grid->setStyleSheet(QStringLiteral("#cssGrid { background: white; }"));
    scroll->setWidget(_grid);
    // The layout pointer is not kept; _layoutGrid recovers it with a static_cast, so _grid's
    // layout must stay a QGridLayout.
    new QGridLayout(_grid);
    outer->addWidget(scroll, 1);
    // The first rebuild runs with an empty query and so shows every card. width() is not final
    // yet, and resizeEvent lays the grid out again.
    _rebuild();
}

QStringList CSSExamsScreen::visibleTitles() const
{
    QStringList t;
    for (const auto& c : _visible) t << c.title;
    return t;
}

void CSSExamsScreen::_rebuild()
{
    _visible = filter(_query);
    // Old cells are only scheduled for deletion, which waits for the event loop. _layoutGrid then
    // empties the layout, so the old cells are no longer placed.
    for (QWidget* c : _cells) c->deleteLater();
    _cells.clear();
    for (const ExamCard& c : _visible) {
        const QString target = c.target;
        // The image size is fixed at 50 here, and target is copied so that each card opens its own
        // screen.
        _cells << ExamCardsScreen::buildExamCard(c, 50, [this, target] {
            if (auto* n = ui::Navigator::of(this))
                if (auto* s = ui::registry::create(target)) n->push(s);
        }, _grid);
    }
    _layoutGrid();
}

void CSSExamsScreen::_layoutGrid()
{
    // Every layout item is taken out and deleted before the cells are added back. The cell widgets
    // themselves stay as children of _grid.
    auto* grid = static_cast<QGridLayout*>(_grid->layout());
    while (QLayoutItem* it = grid->takeAt(0)) delete it;
    grid->setContentsMargins(16, 8, 16, 16);
    grid->setSpacing(16);
    // For example, a 412-wide screen gives available 380 and so 2 columns; a 1032-wide screen
    // gives 1000 and so 6.
    const double available = width() - 32;
    const int cols = columnsFor(available);
    zlog(QStringLiteral("🔍 Screen Width: ") + QString::number(available, 'f', 1) + QStringLiteral(", Columns: ") +
         QString::number(cols));
    const double ratio = cols == 6 ? 0.95 : 1.1;
    // The 16-pixel gaps come off before dividing. With 2 columns, (380 - 16) / 2 = 182 wide and
    // 182 / 1.1 = 165 high. With 6 columns, (1000 - 80) / 6 = 153 wide and 161 high. qMax keeps
    // both sizes at least 1 while width() is still 0.
    const int cellW = qMax(1, int((available - 16 * (cols - 1)) / cols));
    for (int i = 0; i < _cells.size(); ++i) {
        _cells[i]->setFixedSize(cellW, qMax(1, int(cellW / ratio)));
        // Cells fill row by row: with 2 columns, the fourth cell (i = 3) lands at row 1, column 1.
        grid->addWidget(_cells[i], i / cols, i % cols);
        // Cells created after the grid is already visible stay hidden until shown explicitly.
        _cells[i]->show();
    }
    // A stretching empty row after the last one keeps the cells packed at the top.
    grid->setRowStretch(grid->rowCount(), 1);
}

void CSSExamsScreen::resizeEvent(QResizeEvent* e)
{
    // The base handler runs first; then the cells are resized to the new width.
    ui::Screen::resizeEvent(e);
    _layoutGrid();
}

// Cards reach these screens only through registry::create by name, so a card target that matches
// no registration leaves its card inert.
ZV_REGISTER_SCREEN(CompetitiveExamsScreen);
ZV_REGISTER_SCREEN(FPSCExamsScreen);
ZV_REGISTER_SCREEN(PMSExamScreen);
ZV_REGISTER_SCREEN(KPPSCExamsScreen);
ZV_REGISTER_SCREEN(PPSCScreen);
ZV_REGISTER_SCREEN(PMSPunjabExamScreen);
ZV_REGISTER_SCREEN(CSSExamsScreen);

} // namespace zv::app::menus
