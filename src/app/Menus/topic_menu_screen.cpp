/*
 * Shows a searchable column of topic cards under a brand bar and opens a registered screen for the
 * tapped title. The constructor builds every card once from TopicMenuConfig, in the order of its
 * items, and keeps them in _cards. Each edit of the search field stores the text in _query and
 * calls _rebuild, which only shows or hides cards and refreshes _visible. A tap calls openTitle,
 * which looks the title up in routes and pushes the created screen onto the enclosing Navigator,
 * or pushes a SubjectDetailScreen when the config allows it. The four menus differ only in their
 * config and are registered by name.
 */
#include "app/Menus/topic_menu_screen.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Menus/menu_widgets.h"
#include "app/Shell/brand_bar.h"
#include "app/Shell/shell_style.h"
#include "ui/navigator.h"
#include "ui/tap_area.h"
#include "ui/registry.h"

namespace zv::app::menus {
using shell::makeLabel;

namespace {
using TopicCard = ui::TapArea;

// Material colours named by the menus.
namespace c {
const QColor blue(0xFF2196F3), purple(0xFF9C27B0), green(0xFF4CAF50), orange(0xFFFF9800), red(0xFFF44336),
    teal(0xFF009688), deepOrange(0xFFFF5722), indigo(0xFF3F51B5), brown(0xFF795548), blueGrey(0xFF607D8B),
    redAccent(0xFFFF5252), blueAccent(0xFF448AFF), deepPurple(0xFF673AB7);
}
} // namespace

// Same rule as _rebuild, a case-insensitive substring test on the title, applied to a plain list.
// An empty query keeps every item. The query "aff" keeps "Current Affairs" and "Pakistan Affairs"
// from the compulsory list, in their original order.
QList<TopicMenuItem> TopicMenuScreen::filter(const QList<TopicMenuItem>& items, const QString& query)
{
    QList<TopicMenuItem> out;
    const QString q = query.toLower();
    for (const auto& it : items)
        if (it.title.toLower().contains(q)) out << it;
    return out;
}

TopicMenuScreen::TopicMenuScreen(TopicMenuConfig config) : _config(std::move(config))
{
    // Qt style sheets write a namespaced class name with its parts joined by "--", so this
    // selector names this class.
    setStyleSheet(QStringLiteral("zv--app--menus--TopicMenuScreen { background: white; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);
    outer->addWidget(shell::makeBrandBar(this, shell::TitleTap::Clearing, shell::TitleDirection::TopLeftToBottomRight));
    // This call sets _search, which must happen before the connect below uses it.
    auto* box = makeSearchBox(_config.hint, this, &_search);
    auto* wrap = new QHBoxLayout;
    wrap->setContentsMargins(16, 0, 16, 0);
    wrap->addWidget(box);
    outer->addLayout(wrap);
    // Every text change, including clearing the field, refilters the cards at once.
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& t) {
        _query = t;
        _rebuild();
    });
    outer->addWidget(makeLabel(_config.heading, 22, QFont::Bold, Qt::black, this, Qt::AlignCenter));
    outer->addWidget(makeLabel(_config.subheading, 15, QFont::Normal, Qt::gray, this, Qt::AlignCenter));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page has no parent until setWidget takes it. With widgetResizable set, the page follows
    // the viewport's width.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("topicPage"));
    page->setStyleSheet(QStringLiteral("#topicPage { background: white; }"));
    scroll->setWidget(page);
    _list = new QVBoxLayout(page);
    _list->setContentsMargins(16, 4, 16, 16);
    _list->setSpacing(15);
    // This stretch stays the last item of _list. Cards are inserted before it, so they pack at the
    // top and free space gathers below.
    _list->addStretch(1);
    outer->addWidget(scroll, 1);

    // One card per item, made once; the search only shows and hides them.
    for (const TopicMenuItem& item : _config.items) {
        // Copied so that each card's callback carries its own title and not a reference to the
        // loop variable.
        const QString title = item.title;
        // The callback holds this as a raw pointer. The card is a child of the page, which the
        // scroll area of this screen owns.
        auto* card = new TopicCard([this, title] { openTitle(title); }, page);
        card->setObjectName(QStringLiteral("topicCard"));
        card->setAttribute(Qt::WA_StyledBackground, true);
        card->setStyleSheet(QStringLiteral("#topicCard { background: white; border: 1px solid #E0E0E0; border-radius: 16px; }"));
        card->setAccessibleName(title);
        ui::theme::setSoftShadow(card, 6, 2, QColor(0, 0, 0, 20));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(14, 14, 14, 14);
        row->setSpacing(14);
        auto* tile = makeMaterialIcon(item.icon, Qt::white, 30, card);
        tile->setFixedSize(52, 52);
        tile->setAutoFillBackground(false);
        // QColor::name() gives #rrggbb, so any alpha in item.color is dropped here.
        tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px; color: white;").arg(item.color.name()));
        row->addWidget(tile);
        auto* t = makeLabel(title, 18, QFont::Medium, Qt::black, card);
        // Like the icons, the title label lets taps through to the card.
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(t, 1);
        row->addWidget(makeMaterialIcon(QStringLiteral("arrow_forward_ios"), QColor(0, 0, 0, 138), 18, card));
        // count() - 1 is the slot just before the trailing stretch. For example, with two cards
        // already placed, count() is 3 and the next card goes in at index 2.
        _list->insertWidget(_list->count() - 1, card);
        // _cards grows in the same order as _config.items, and _rebuild pairs the two by index.
        _cards << card;
    }
    // Fills _visible for the empty starting query, which shows every card.
    _rebuild();
}

// Titles of the shown cards in menu order, as of the last _rebuild.
QStringList TopicMenuScreen::visibleTitles() const { return _visible; }

// Runs from the constructor and on every search edit. It never creates or deletes cards, so each
// card widget lasts as long as the screen.
void TopicMenuScreen::_rebuild()
{
    const QString q = _query.toLower();
    _visible.clear();
    for (int i = 0; i < _cards.size(); ++i) {
        const bool show = _config.items[i].title.toLower().contains(q);
        _cards[i]->setVisible(show);
        if (show) _visible << _config.items[i].title;
    }
}

// Does nothing when no Navigator encloses this screen. A routed title whose registry name creates
// nothing pushes nothing and does not fall back to the detail screen. An unrouted title opens
// SubjectDetailScreen only when unmatchedOpensDetail is set.
void TopicMenuScreen::openTitle(const QString& title)
{
    auto* n = ui::Navigator::of(this);
    if (!n) return;
    // Exact, case-sensitive match on the title string.
    const auto it = _config.routes.constFind(title);
    if (it != _config.routes.constEnd()) {
        if (auto* s = ui::registry::create(*it)) n->push(s);
        return;
    }
    if (_config.unmatchedOpensDetail) n->push(new SubjectDetailScreen(title));
}

// Six cards, each with a route, so the detail fallback is reached only for a title passed to
// openTitle directly.
CompulsoryExamsScreen::CompulsoryExamsScreen()
    : TopicMenuScreen({.heading = QStringLiteral("Compulsory Exams"),
                       .subheading = QStringLiteral("Prepare for CSS Compulsory subjects with structured resources."),
                       .items = {{QStringLiteral("English Essay"), QStringLiteral("edit"), c::blue},
                                 {QStringLiteral("English Precis & Composition"), QStringLiteral("spellcheck"), c::purple},
                                 {QStringLiteral("General Science & Ability"), QStringLiteral("science"), c::green},
                                 {QStringLiteral("Current Affairs"), QStringLiteral("public"), c::orange},
                                 {QStringLiteral("Pakistan Affairs"), QStringLiteral("flag"), c::red},
                                 {QStringLiteral("Islamic Studies"), QStringLiteral("mosque"), c::teal}},
                       .routes = {{QStringLiteral("English Essay"), QStringLiteral("EnglishEssayScreen")},
                                  {QStringLiteral("English Precis & Composition"), QStringLiteral("EnglishPrecisScreen")},
                                  {QStringLiteral("General Science & Ability"), QStringLiteral("GsaScreen")},
                                  {QStringLiteral("Current Affairs"), QStringLiteral("CurrentAffairsScreen")},
                                  {QStringLiteral("Pakistan Affairs"), QStringLiteral("PakAffairsScreen")},
                                  {QStringLiteral("Islamic Studies"), QStringLiteral("IslamicStudiesEnglishScreen")}},
                       .unmatchedOpensDetail = true})
{
}

// Eleven cards, each with a route. Item titles must match their routes keys character for
// character.
OptionalsExamScreen::OptionalsExamScreen()
    : TopicMenuScreen({.heading = QStringLiteral("Optional Exams"),
                       .subheading = QStringLiteral("Prepare for CSS Optional subjects with structured resources."),
                       .items = {{QStringLiteral("Criminology"), QStringLiteral("gavel"), c::deepOrange},
                                 {QStringLiteral("European History"), QStringLiteral("account_balance"), c::indigo},
                                 {QStringLiteral("Business Administration"), QStringLiteral("business_center"), c::green},
                                 {QStringLiteral("British History"), QStringLiteral("book"), c::brown},
                                 {QStringLiteral("Gender Studies"), QStringLiteral("flag"), c::blueGrey},
                                 {QStringLiteral("Political Science"), QStringLiteral("how_to_vote"), c::indigo},
                                 {QStringLiteral("Environmental Science"), QStringLiteral("eco"), c::green},
                                 {QStringLiteral("History of USA"), QStringLiteral("history_edu"), c::redAccent},
                                 {QStringLiteral("International Relations"), QStringLiteral("public"), c::blueAccent},
                                 {QStringLiteral("Public Administration"), QStringLiteral("account_balance"), c::teal},
                                 {QStringLiteral("International Law"), QStringLiteral("gavel"), c::deepPurple}},
                       .routes = {{QStringLiteral("Criminology"), QStringLiteral("CriminologyScreen")},
                                  {QStringLiteral("European History"), QStringLiteral("EuropeanHistoryScreen")},
                                  {QStringLiteral("Business Administration"), QStringLiteral("BusinessAdministrationScreen")},
                                  {QStringLiteral("British History"), QStringLiteral("BritishHistoryScreen")},
                                  {QStringLiteral("Gender Studies"), QStringLiteral("GenderScreen")},
                                  {QStringLiteral("Political Science"), QStringLiteral("PoliticalScienceScreen")},
                                  {QStringLiteral("Environmental Science"), QStringLiteral("EnvironmentalScreen")},
                                  {QStringLiteral("History of USA"), QStringLiteral("USHistoryScreen")},
                                  {QStringLiteral("International Relations"), QStringLiteral("InternationalRelationsScreen")},
                                  {QStringLiteral("Public Administration"), QStringLiteral("PublicAdministrationScreen")},
                                  {QStringLiteral("International Law"), QStringLiteral("InternationalLawScreen")}},
                       .unmatchedOpensDetail = true})
{
}

// The PMS menus set unmatchedOpensDetail to false, so an unrouted title opens nothing. Some of
// their routes name registry entries, such as "PMS_Punjab::PakAffairsScreen", that differ from the
// entries used for the same titles on the CSS menus.
PMSCompulsoryScreen::PMSCompulsoryScreen()
    : TopicMenuScreen({.heading = QStringLiteral("Compulsory Subjects"),
                       .subheading = QStringLiteral("Prepare for PMS Punjab compulsory subjects with focused and structured resources."),
                       .items = {{QStringLiteral("Pakistan Affairs"), QStringLiteral("flag"), c::red},
                                 {QStringLiteral("Islamic Studies"), QStringLiteral("mosque"), c::teal}},
                       .routes = {{QStringLiteral("Pakistan Affairs"), QStringLiteral("PMS_Punjab::PakAffairsScreen")},
                                  {QStringLiteral("Islamic Studies"), QStringLiteral("IslamicStudiesScreen")}},
                       .unmatchedOpensDetail = false})
{
}

PMSOptionalScreen::PMSOptionalScreen()
    : TopicMenuScreen({.heading = QStringLiteral("Optional Subjects"),
                       .subheading = QStringLiteral("Choose PMS Punjab optional subjects and prepare with structured content."),
                       .items = {{QStringLiteral("Public Administration"), QStringLiteral("account_balance"), c::indigo},
                                 {QStringLiteral("Philosophy"), QStringLiteral("psychology"), c::deepPurple},
                                 {QStringLiteral("Political Science"), QStringLiteral("gavel"), c::blueGrey}},
                       .routes = {{QStringLiteral("Public Administration"), QStringLiteral("PMS_Punjab::PublicAdministrationScreen")},
                                  {QStringLiteral("Philosophy"), QStringLiteral("PhilosophyScreen")},
                                  {QStringLiteral("Political Science"), QStringLiteral("PMS_Punjab::PoliticalScienceScreen")}},
                       .unmatchedOpensDetail = false})
{
}

// A placeholder page: a back-title bar in the same colour as c::blue, and a centred line that
// names the title.
SubjectDetailScreen::SubjectDetailScreen(const QString& title)
{
    setStyleSheet(QStringLiteral("zv--app--menus--SubjectDetailScreen { background: white; }"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(shell::backTitleBar(this, title, QColor(0xFF2196F3), Qt::white, QFont::Normal, false));
    col->addStretch(1);
    col->addWidget(makeLabel(QStringLiteral("Content for ") + title + QStringLiteral(" will be added here."), 18,
                             QFont::Normal, Qt::black, this, Qt::AlignCenter));
    col->addStretch(1);
}

// Registering the four menus lets them be created by name through ui::registry.
// SubjectDetailScreen is not registered; here it is built directly by openTitle.
ZV_REGISTER_SCREEN(CompulsoryExamsScreen);
ZV_REGISTER_SCREEN(OptionalsExamScreen);
ZV_REGISTER_SCREEN(PMSCompulsoryScreen);
ZV_REGISTER_SCREEN(PMSOptionalScreen);

} // namespace zv::app::menus
