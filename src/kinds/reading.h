#pragma once
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <functional>

#include "kinds/kit.h"
#include "kinds/pdf_pane.h"
#include "ui/registry.h"
#include "ui/screen.h"

class QVBoxLayout;

namespace zv::kinds {

// ---- maps ------------------------------------------------------------------

struct MapEntry {
    QString title;
    QString icon;  // Material icon name
    QColor color;  // the icon square's colour
    ui::ScreenFactory screen;
};

struct MapsMenuConfig {
    QString heading;
    QString subtitle;
    QList<MapEntry> entries;
    HomeForm home = HomeForm::Returning;
};

class MapsMenuScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit MapsMenuScreen(MapsMenuConfig config);
    QStringList shownTitles() const;

private:
    void _open(const QString& title);
    MapsMenuConfig _config;
    QList<QWidget*> _cards;
};

struct MapDetailConfig {
    QString heading;
    QString picture; // asset path
    QString paragraph;
    HomeForm home = HomeForm::Returning;
};

class MapDetailScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit MapDetailScreen(MapDetailConfig config);
    bool pictureLoaded() const { return _loaded; }

private:
    bool _loaded = false;
};

// ---- recommended books (compiled form) -------------------------------------

struct Book {
    QString title; // the title, a line break, the author line
    QString image; // asset path of the cover
};

class RecommendedBooksScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit RecommendedBooksScreen(QList<Book> books);
    int coversLoaded() const { return _covers; }

private:
    int _covers = 0;
};

// ---- syllabus --------------------------------------------------------------

struct SyllabusConfig {
    QString barTitle;    // "CURRENT AFFAIRS"
    QString asset;       // "assets/CA_syllabus.pdf"
    QString downloadUrl; // a deployment setting
    QString savedName;   // "/ca_syllabus.pdf", appended to the Downloads folder
};



class SyllabusScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit SyllabusScreen(SyllabusConfig config);
    PdfPane* viewer() const { return _pane; }
    void download();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QCoro::Task<void> _downloadPDF();
    SyllabusConfig _config;
    PdfPane* _pane;
    QWidget* _fab;
};

} // namespace zv::kinds
