/*
 * Shows one note's PDF in the app, taking it from one of three sources chosen by NotePdfConfig: a
 * location in the arguments, a Firestore document named by collection and id, or one fixed
 * Firestore document. The coroutine _load finds the URL, passes it to openPdfSecurely to get a
 * local file, and records the loading flag, the error and the path in the screen's state. Only
 * _rebuild turns that state into the visible page of the stack. A guard keeps the coroutine off a
 * destroyed screen, and _running blocks a second load while one is in progress.
 */
#include "kinds/note_pdf_screen.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "kinds/open_pdf.h"
#include "kinds/pdf_location.h"
#include "kinds/pdf_pane.h"
#include "platform/base/log.h"
#include "platform/cloud/firestore.h"
#include "ui/async.h"

namespace zv::kinds {

namespace {
QWidget* iconColumn(const QString& icon, QLabel* text, QPushButton* button)
{
    auto* w = new QWidget;
    auto* lay = new QVBoxLayout(w);
    lay->addStretch();
    auto* i = new QLabel;
    i->setPixmap(kit::pixmap(icon, QColor(0xFFD32F2F), 48));
    i->setAlignment(Qt::AlignCenter);
    lay->addWidget(i);
    lay->addSpacing(16);
    lay->addWidget(text);
    if (button) {
        lay->addSpacing(16);
        lay->addWidget(button, 0, Qt::AlignCenter);
    }
    lay->addStretch();
    return w;
}
// A field's text; empty when it is missing or null.
QString textOrEmpty(const QVariant& v)
{
    // Missing fields and Firestore nulls both become an empty string, so callers handle them as
    // one case.
    if (!v.isValid() || cloud::isNull(v)) return {};
    return v.toString();
}
} // namespace

// The load is a coroutine: its decisions live in these plain helpers, since
// g++ 12 mishandles temporaries of conditional expressions in coroutines.
QString NotePdfScreen::_firstLogLine() const
{
    if (_config.firstLogWithTitle) return _config.firstLogLine + _args.title;
    return _config.firstLogLine;
}

QString NotePdfScreen::_documentPath() const
{
    // A by-document screen reads collection/id, so "notes" and "abc" give "notes/abc". The other
    // sources use the configured path, which a by-location load never reads.
    if (_config.source == NotePdfConfig::Source::ByDocument) return _config.collection + QLatin1Char('/') + _args.id;
    return _config.documentPath;
}

QString NotePdfScreen::_localName(const QString& docTitle) const
{
    if (_config.localName) return _config.localName(_args, docTitle);
    return cleanedTitle(_args.title);
}

NotePdfScreen::NotePdfScreen(NotePdfConfig config, NotePdfArgs args) : _config(std::move(config)), _args(std::move(args))
{
    setStyleSheet(QString::fromUtf8("background:white;"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // A fixed document starts with its default title, which the document's own title replaces once
    // it is fetched.
    const QString title = _config.source == NotePdfConfig::Source::FixedDocument ? _config.defaultTitle : _args.title;
    _bar = kit::titleBar(this, title, _config.barColor, Qt::white);
    outer->addWidget(_bar);
    _stack = new QStackedWidget;
    _progress = kit::progress();
    _stack->addWidget(_progress);
    _errorLabel = kit::label(QString(), 22, QFont::Bold, QColor(0xFFD32F2F), Qt::AlignCenter);
    auto* retryButton = new QPushButton(QString::fromUtf8("Retry"));
    connect(retryButton, &QPushButton::clicked, this, &NotePdfScreen::retry);
    _errorView = iconColumn(QString::fromUtf8("error"), _errorLabel, retryButton);
    _stack->addWidget(_errorView);
    _notFound = iconColumn(QString::fromUtf8("picture_as_pdf"),
                           kit::label(QString::fromUtf8("PDF content not found or failed to load."), 22, QFont::Normal,
                                      QColor(0xFFD32F2F), Qt::AlignCenter),
                           nullptr);
    _stack->addWidget(_notFound);
    _pane = new PdfPane;
    _pane->setPageSpacing(4);
    _stack->addWidget(_pane);
    outer->addWidget(_stack, 1);

    connect(_pane, &PdfPane::loaded, this, [this](int pages) {
        _log(QString::fromUtf8("PDF loaded: ") + QString::number(pages) + QString::fromUtf8(" pages"));
    });
    connect(_pane, &PdfPane::failed, this, [this](const QString& description) {
        _log(QString::fromUtf8("PDF failed to open: ") + description);
        // A failure that arrives after the screen is unmounted is only logged.
        if (!isMounted()) return;
        _error = QString::fromUtf8("Failed to open PDF: ") + description;
        _rebuild();
    });
    _rebuild();
    ui::fireAndForget(_load());
}

NotePdfScreen::~NotePdfScreen() = default;

QString NotePdfScreen::barTitle() const { return _bar->title(); }

void NotePdfScreen::retry()
{
    // A retry while a load is still running is ignored, so two loads never write the same state at
    // once.
    if (!_running) ui::fireAndForget(_load());
}

void NotePdfScreen::_log(const QString& line) const
{
    // Lines that start with an emoji carry no prefix.
    zlog(line.startsWith(QString::fromUtf8("✅")) || line.startsWith(QString::fromUtf8("❌")) ? line
                                                                                          : _config.logPrefix + line);
}

void NotePdfScreen::_setErrorMessage(const QString& text)
{
    if (!isMounted()) return;
    _loading = false;
    _error = text;
    _rebuild();
    showMessage(text);
}

void NotePdfScreen::_rebuild()
{
    // The checks run in priority order: loading comes before an error, an error before a missing
    // file, and only an existing file reaches the PDF pane.
    if (_loading) {
        _stack->setCurrentWidget(_progress);
    } else if (_error) {
        _errorLabel->setText(*_error);
        _stack->setCurrentWidget(_errorView);
    } else if (!_localPath || !QFileInfo::exists(*_localPath)) {
        _stack->setCurrentWidget(_notFound);
    } else {
        _stack->setCurrentWidget(_pane);
        // The pane reopens a file only when the path differs from the one it shows. _load clears
        // _shownFile, so a retry that yields the same path still reopens it.
        if (_shownFile != *_localPath) {
            _shownFile = *_localPath;
            _pane->openFile(*_localPath);
        }
    }
}

QCoro::Task<void> NotePdfScreen::_load()
{
    auto guard = this->guard();
    _running = true;
    // The flag lives in the screen; only reset it while the screen exists.
    const auto finish = [this, &guard] {
        if (guard.get()) _running = false;
    };
    _log(_firstLogLine());
    _loading = true;
    _error.reset();
    _shownFile.clear();
    _rebuild();
    using Source = NotePdfConfig::Source;
    try {
        QString location = _args.location;
        QString docTitle;
        if (_config.source != Source::ByLocation) {
            const QString path = _documentPath();
            const cloud::DocumentReference ref = cloud::Firestore::instance().doc(path);
            const cloud::DocumentSnapshot snap = co_await ref.get();
            if (!guard) co_return;
            // A missing or empty document ends the load with notFoundText rather than with an
            // exception.
            if (!snap.exists() || snap.data().isEmpty()) {
                finish();
                _setErrorMessage(_config.notFoundText);
                co_return;
            }
            const QVariant url = snap.get(QString::fromUtf8("pdfUrl"));
            // Only a by-document note treats an absent pdfUrl as a failure. The throw is reported
            // through the catch below, with failurePrefix.
            if (_config.source == Source::ByDocument && !url.isValid())
                throw std::runtime_error("the note has no field \"pdfUrl\"");
            location = textOrEmpty(url);
            if (_config.source == Source::FixedDocument) {
                const QVariant t = snap.get(QString::fromUtf8("title"));
                docTitle = textOrEmpty(t);
                if (!docTitle.isEmpty()) _bar->setTitle(docTitle);
            }
            _log(QString::fromUtf8("✅ PDF URL fetched from Firestore: ") + location);
            // A null or empty URL ends with missingUrlText. For a fixed document, a missing field
            // ends the same way.
            if (location.isEmpty()) {
                finish();
                _setErrorMessage(_config.missingUrlText);
                co_return;
            }
        }
        const QString name = _localName(docTitle);
        const std::optional<QString> file = co_await openPdfSecurely(location, name);
        // The guard is checked again after the download, because the screen may have closed while
        // the download ran.
        if (!guard) {
            zlog(_config.logPrefix + QString::fromUtf8("Screen closed before the PDF arrived; update skipped."));
            co_return;
        }
        // _running is cleared before any outcome below, so Retry works from each of them.
        finish();
        if (!file) {
            _log(QString::fromUtf8("openPdfSecurely returned null path."));
            _loading = false;
            _error = _config.proxyFailText;
            _rebuild();
            co_return;
        }
        _log(QString::fromUtf8("PDF downloaded to local path: ") + *file);
        _localPath = *file;
        _loading = false;
        // A reported path whose file is absent keeps _localPath but sets an error, so the error
        // page with Retry shows instead of the not-found page.
        if (!QFileInfo::exists(*file)) {
            _log(QString::fromUtf8("ERROR: File reported as downloaded but does not exist at path: ") + *file);
            _error = QString::fromUtf8("Downloaded file not found on device.");
        }
        _rebuild();
    } catch (const std::exception& e) {
        const QString err = QString::fromUtf8(e.what());
        zlog(QString::fromUtf8("❌ Error in ") + _config.loadName + QString::fromUtf8(": ") + err);
        // The failure is logged even when the screen is gone; only the screen's state is left
        // untouched.
        if (!guard) co_return;
        finish();
        _setErrorMessage(_config.failurePrefix + err);
    }
}

TerminologiesScreen::TerminologiesScreen(const TerminologiesConfig& c)
    : NotePdfScreen(
          NotePdfConfig{
              .source = NotePdfConfig::Source::FixedDocument,
              .collection = {},
              .documentPath = c.documentPath,
              .localName =
                  [prefix = c.localPrefix](const NotePdfArgs&, const QString& docTitle) -> QString {
                      // The local name is the prefix plus "default" when the document has no
                      // title; otherwise it is the prefix plus the cleaned title in lower case.
                      return prefix + (docTitle.isEmpty() ? QString::fromUtf8("default") : cleanedTitle(docTitle).toLower());
                  },
              .logPrefix = c.logPrefix,
              .firstLogLine = QString::fromUtf8("Initiating fetch and load."),
              .firstLogWithTitle = false,
              .loadName = QString::fromUtf8("_fetchAndLoadPdfDetails"),
              .proxyFailText = c.proxyFailText,
              .failurePrefix = c.failurePrefix,
              .notFoundText = QString::fromUtf8("Terminologies document not found in Firestore or is empty."),
              .missingUrlText = QString::fromUtf8("PDF URL is missing or empty in Firestore document."),
              .defaultTitle = c.defaultTitle,
          },
          {})
{
}

} // namespace zv::kinds
