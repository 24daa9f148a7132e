#pragma once
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include "ui/screen.h"

class QLineEdit;
class QVBoxLayout;

namespace zv::app::menus {

// One entry of a topic menu.
struct TopicMenuItem {
    QString title;
    QString icon; // Material Design icon name
    QColor color;
};

struct TopicMenuConfig {
    QString heading;
    QString subheading;
    QString hint = QStringLiteral("Search");
    QList<TopicMenuItem> items;
    // Title -> registry name of the screen it opens (exact, case-sensitive).
    QHash<QString, QString> routes;
    // An unknown title opens SubjectDetailScreen (true) or nothing.
    bool unmatchedOpensDetail = true;
};

// A searchable list of subject or topic cards; a tap opens the screen that
// belongs to the card's title. The bar's title clears the stack.
class TopicMenuScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit TopicMenuScreen(TopicMenuConfig config);
    const TopicMenuConfig& config() const { return _config; }
    QString query() const { return _query; }
    QStringList visibleTitles() const;
    // Items whose title in lower case contains the query in lower case.
    static QList<TopicMenuItem> filter(const QList<TopicMenuItem>& items, const QString& query);
    void openTitle(const QString& title);

private:
    void _rebuild();
    TopicMenuConfig _config;
    QString _query;
    QLineEdit* _search = nullptr;
    QVBoxLayout* _list = nullptr;
    QList<QWidget*> _cards;
    QStringList _visible;
};

class CompulsoryExamsScreen : public TopicMenuScreen { Q_OBJECT public: CompulsoryExamsScreen(); };
class OptionalsExamScreen : public TopicMenuScreen { Q_OBJECT public: OptionalsExamScreen(); };
class PMSCompulsoryScreen : public TopicMenuScreen { Q_OBJECT public: PMSCompulsoryScreen(); };
class PMSOptionalScreen : public TopicMenuScreen { Q_OBJECT public: PMSOptionalScreen(); };

// The placeholder a menu opens for a title its routing does not know.
class SubjectDetailScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit SubjectDetailScreen(const QString& title);
};

} // namespace zv::app::menus
