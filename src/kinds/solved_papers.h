#pragma once
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QSet>
#include <functional>
#include <optional>

#include "kinds/kit.h"
#include "kinds/pdf_pane.h"
#include "kinds/year_groups.h"
#include "ui/screen.h"

class QStackedWidget;
class QLabel;

namespace zv::kinds {

class YearGroupsView;


// ---- list of years ---------------------------------------------------------

struct SolvedPapersConfig {
    QList<int> years;          // display order
    QList<YearGroup> groups;
    QString heading;
    QString hint;
    QString bookmarkField;     // int-array field of "users"/<uid>
    std::function<ui::Screen*(int year)> yearScreen; // nullptr: an empty screen
    HomeForm home = HomeForm::Replacing;
};

class SolvedPapersScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit SolvedPapersScreen(SolvedPapersConfig config);
    bool isLoading() const { return _loading; }
    QList<int> bookmarkedYears() const { return _bookmarked; }
    YearGroupsView* groups() const { return _groups; }

private:
    QCoro::Task<void> fetchBookmarkedYears();
    QCoro::Task<void> toggleBookmark(int year);
    ui::Screen* getYearScreen(int year) const;
    void _rebuild();

    SolvedPapersConfig _config;
    QString _uid;
    QString _search;
    bool _loading = true;
    QList<int> _bookmarked;
    QSet<int> _writing;
    QStackedWidget* _stack;
    YearGroupsView* _groups;
};

// ---- one year --------------------------------------------------------------

// Ordered map from "Question <n>" to the location of its solved PDF.
using SolvedQuestionMap = QList<QPair<QString, QString>>;

struct SolvedYearConfig {
    SolvedQuestionMap questions;
    QString heading;
    QString pdfTitlePrefix; // "CA 2020 - "
    std::function<ui::Screen*(const QString& location, const QString& title)> pdfScreen;
    HomeForm home = HomeForm::Replacing;
};

class SolvedYearScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit SolvedYearScreen(SolvedYearConfig config);
    QStringList chipLabels() const;

private:
    void _openPdf(const QString& location, const QString& title);
    SolvedYearConfig _config;
};

// ---- one solved question's PDF ---------------------------------------------

enum class PdfViewForm {
    Standard,    // bar 0xFF07165E, "Failed to load PDF."
    FileTesting, // bar 0xFF0A1A3A, "Failed to load PDF content or file not found.", file tested at each rebuild
    Plain,       // bar 0xFF07165E, "Failed to load PDF", the viewer's defaults
};

struct PdfScreenConfig {
    PdfViewForm form = PdfViewForm::Standard;
    // The fetch: location and local name to the local file, or nothing.
    std::function<QCoro::Task<std::optional<QString>>(QString location, QString localName)> fetch;
    // The local name from the title; default: the cleaned title.
    std::function<QString(const QString& title)> localName;
    QString failureMessage = QStringLiteral("Failed to load PDF securely.");
};

// The fetch of the proxy-form PDF screens: openPdfSecurely, short form.
PdfScreenConfig proxyPdfScreenConfig(PdfViewForm form = PdfViewForm::Standard);

class PDFScreen : public ui::Screen {
    Q_OBJECT
public:
    PDFScreen(QString location, QString title, PdfScreenConfig config = proxyPdfScreenConfig());
    bool isLoading() const { return _loading; }
    QString localPath() const { return _localPath.value_or(QString()); }
    QString bodyText() const; // the failure text shown, or empty

private:
    QCoro::Task<void> _loadSecurePdf();
    void _showErrorSnackBar();
    void _rebuild();
    QString _localName() const;

    QString _location;
    QString _title;
    PdfScreenConfig _config;
    bool _loading = true;
    std::optional<QString> _localPath;
    QString _shownFile;
    QStackedWidget* _stack;
    QLabel* _failed;
    PdfPane* _pane;
};

} // namespace zv::kinds
