#pragma once
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "app/Shell/brand_bar.h"
#include "ui/screen.h"

class QLineEdit;

namespace zv::app::menus {

// One picture card of an exam menu: image, title, "see more"; the whole
// card opens the screen registered under `target`.
struct ExamCard {
    QString title;
    QString image;
    QString target;
};

// How an exam menu lays out its cards.
enum class ExamCardsLayout {
    FullWidthList, // a scrolling list of cards as wide as the page
    CenteredColumn, // cards of a fixed width, centred, one under another
    PunjabGrid,     // the first two in a two-column grid (at most 640 wide), the third alone under it
};

struct ExamCardsConfig {
    QString heading;
    QString subheading;
    QList<ExamCard> cards;
    shell::TitleTap titleTap = shell::TitleTap::Replacing;
    bool searchBox = false; // a search box that keeps no query and filters nothing
    ExamCardsLayout layout = ExamCardsLayout::CenteredColumn;
    int cardWidth = 360;
    int imageSize = 80;
    bool scrolls = true;
};

// The menus that lead from the dashboard through the examining bodies to
// each examination. Subsystems reuse the kind for their own single-card
// menus (MODScreen, ASFScreen).
class ExamCardsScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit ExamCardsScreen(ExamCardsConfig config);
    const ExamCardsConfig& config() const { return _config; }

    // A new exam card widget; tapping it runs onTap.
    static QWidget* buildExamCard(const ExamCard& card, int imageSize, std::function<void()> onTap, QWidget* parent);

protected:
    void openTarget(const QString& target);

private:
    ExamCardsConfig _config;
};

class CompetitiveExamsScreen : public ExamCardsScreen { Q_OBJECT public: CompetitiveExamsScreen(); };
class FPSCExamsScreen : public ExamCardsScreen { Q_OBJECT public: FPSCExamsScreen(); };
class PMSExamScreen : public ExamCardsScreen { Q_OBJECT public: PMSExamScreen(); };
class KPPSCExamsScreen : public ExamCardsScreen { Q_OBJECT public: KPPSCExamsScreen(); };
class PPSCScreen : public ExamCardsScreen { Q_OBJECT public: PPSCScreen(); };
class PMSPunjabExamScreen : public ExamCardsScreen { Q_OBJECT public: PMSPunjabExamScreen(); };

// The CSS exams menu: a searchable grid of six cards whose column count
// follows the width.
class CSSExamsScreen : public ui::Screen {
    Q_OBJECT
public:
    CSSExamsScreen();
    static const QList<ExamCard>& items();
    // Titles whose lower case contains the query's lower case, in order.
    static QList<ExamCard> filter(const QString& query);
    // 6 columns (ratio 0.95) above 800, else 2 (ratio 1.1).
    static int columnsFor(double availableWidth);
    QStringList visibleTitles() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void _rebuild();
    void _layoutGrid();
    QString _query;
    QLineEdit* _search = nullptr;
    QWidget* _grid = nullptr;
    QList<QWidget*> _cells;
    QList<ExamCard> _visible;
};

} // namespace zv::app::menus
