#pragma once
#include <QCoroTask>
#include <functional>
#include <optional>

#include "kinds/kit.h"
#include "kinds/pdf_pane.h"
#include "ui/screen.h"

class QStackedWidget;
class QLabel;

namespace zv::kinds {



// What a note PDF screen is given and where its PDF's location comes from.
struct NotePdfArgs {
    QString title;
    QString id;       // by document: the note's id
    QString location; // by location: the note's pdfUrl
};

struct NotePdfConfig {
    enum class Source {
        ByDocument,    // read <collection>/<id> for pdfUrl
        ByLocation,    // the location was handed over
        FixedDocument, // one fixed document (terminologies); its title names the bar
    };
    Source source = Source::ByDocument;
    QString collection;   // ByDocument
    QString documentPath; // FixedDocument
    // The local file's base name; docTitle is the fixed document's title
    // (empty when it has none).
    std::function<QString(const NotePdfArgs& args, const QString& docTitle)> localName;
    QString logPrefix;    // "CANotesDetailScreen: "
    QString firstLogLine; // after the prefix; the title follows unless withTitle is false
    bool firstLogWithTitle = true;
    QString loadName;     // "_fetchAndLoadPdf": names the unexpected-failure log line
    QString proxyFailText;
    QString failurePrefix; // unexpected failure: this and the error
    QString notFoundText = QStringLiteral("Note not found in Firestore or document is empty.");
    QString missingUrlText = QStringLiteral("PDF URL is missing or empty in Firestore.");
    QString defaultTitle; // FixedDocument: bar text until the document's title is known
    QColor barColor = QColor(0xFF0A1A3A);
};

// A note's PDF through the PDF proxy: loading, error view with "Retry",
// "PDF content not found or failed to load.", or the viewer.
class NotePdfScreen : public ui::Screen {
    Q_OBJECT
public:
    NotePdfScreen(NotePdfConfig config, NotePdfArgs args);
    ~NotePdfScreen() override;

    bool isLoading() const { return _loading; }
    QString errorText() const { return _error.value_or(QString()); }
    QString localPath() const { return _localPath.value_or(QString()); }
    QString barTitle() const;
    PdfPane* viewer() const { return _pane; }

    // Runs the load again (the "Retry" button).
    void retry();

private:
    QCoro::Task<void> _load();
    void _setErrorMessage(const QString& text);
    void _rebuild();
    void _log(const QString& line) const;
    QString _firstLogLine() const;
    QString _documentPath() const;
    QString _localName(const QString& docTitle) const;

    NotePdfConfig _config;
    NotePdfArgs _args;
    bool _loading = true;
    bool _running = false;
    std::optional<QString> _error;
    std::optional<QString> _localPath;
    QString _shownFile;

    TitleBar* _bar;
    QStackedWidget* _stack;
    QWidget* _progress;
    QWidget* _errorView;
    QLabel* _errorLabel;
    QWidget* _notFound;
    PdfPane* _pane;
};

// A subject's terminologies: one fixed document names the PDF.
struct TerminologiesConfig {
    QString documentPath;  // "CATerminologies/Terminologies"
    QString defaultTitle;  // "CA Terminologies"
    QString localPrefix;   // "ca_terminologies_"
    QString logPrefix;     // "CATerminologiesScreen: "
    QString proxyFailText;
    QString failurePrefix; // "Error fetching terminologies: "
};

class TerminologiesScreen : public NotePdfScreen {
    Q_OBJECT
public:
    explicit TerminologiesScreen(const TerminologiesConfig& config);
};

} // namespace zv::kinds
