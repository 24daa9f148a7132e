/*
 * Loads PDF documents into a QPdfView and steers its page and zoom. PdfViewer opens a path, a
 * resource or bytes through _start or openData. Each open first calls _reset, which bumps a
 * generation counter and closes the previous document. The verdict is always reported from a
 * zero-delay timer in _finish, which drops any call from an older generation and waits out a
 * document still loading. PdfController holds a guarded pointer to one viewer, forwards its page
 * and zoom signals, and clamps page numbers and zoom factors before passing them on.
 */
#include "ui/pdf_view.h"

#include <QPalette>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/lottie_view.h"

namespace zv::ui {

QString pdfErrorDescription(int error)
{
    // Error::Unknown, and any int outside the enum, falls through to "unknown error".
    switch (QPdfDocument::Error(error)) {
    case QPdfDocument::Error::None: return QStringLiteral("no error");
    case QPdfDocument::Error::DataNotYetAvailable: return QStringLiteral("data not yet available");
    case QPdfDocument::Error::FileNotFound: return QStringLiteral("file not found");
    case QPdfDocument::Error::InvalidFileFormat: return QStringLiteral("invalid file format");
    case QPdfDocument::Error::IncorrectPassword: return QStringLiteral("incorrect password");
    case QPdfDocument::Error::UnsupportedSecurityScheme: return QStringLiteral("unsupported security scheme");
    case QPdfDocument::Error::Unknown: break;
    }
    return QStringLiteral("unknown error");
}

// ---- controller

PdfController::PdfController(QObject* parent) : QObject(parent) {}

void PdfController::_attach(PdfViewer* v)
{
    _viewer = v;
    if (!v) return;
    // The controller re-emits the navigator's page changes, and both zoom signals, as zoomChanged
    // with zoom()'s value.
    connect(v->view()->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, &PdfController::pageChanged);
    connect(v->view(), &QPdfView::zoomFactorChanged, this, [this](qreal) { Q_EMIT zoomChanged(zoom()); });
    connect(v->view(), &QPdfView::zoomModeChanged, this, [this](QPdfView::ZoomMode) { Q_EMIT zoomChanged(zoom()); });
}

int PdfController::pageCount() const { return _viewer ? _viewer->pageCount() : 0; }
int PdfController::currentPage() const { return _viewer ? _viewer->view()->pageNavigator()->currentPage() : 0; }

void PdfController::jumpToPage(int page)
{
    // Pages are clamped into range. With 10 pages, 12 becomes 9 and -1 becomes 0. The current zoom
    // factor is kept across the jump.
    if (!_viewer || pageCount() == 0) return;
    page = qBound(0, page, pageCount() - 1);
    _viewer->view()->pageNavigator()->jump(page, QPointF(), _viewer->view()->zoomFactor());
}

void PdfController::nextPage() { jumpToPage(currentPage() + 1); }
void PdfController::previousPage() { jumpToPage(currentPage() - 1); }

qreal PdfController::zoom() const
{
    // Fit-to-width and other non-custom modes read as 1.0. So the first zoomIn from fit-to-width
    // gives 1.25 in custom mode.
    if (!_viewer || _viewer->view()->zoomMode() != QPdfView::ZoomMode::Custom) return 1.0;
    return _viewer->view()->zoomFactor();
}

void PdfController::setZoom(qreal f)
{
    if (!_viewer) return;
    // Zoom is kept between 0.25 and 8. At 8, zoomIn stays at 8.
    f = qBound(0.25, f, 8.0);
    _viewer->view()->setZoomMode(QPdfView::ZoomMode::Custom);
    _viewer->view()->setZoomFactor(f);
}

void PdfController::fitToWidth()
{
    if (_viewer) _viewer->view()->setZoomMode(QPdfView::ZoomMode::FitToWidth);
}

void PdfController::zoomIn() { setZoom(zoom() * 1.25); }
void PdfController::zoomOut() { setZoom(zoom() / 1.25); }

// ---- viewer

PdfViewer::PdfViewer(QWidget* parent) : QWidget(parent), _doc(new QPdfDocument(this)), _view(new QPdfView(this))
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(_view);
    _view->setDocument(_doc);
    _view->setPageMode(QPdfView::PageMode::MultiPage);
    _view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    _view->setPageSpacing(4);
    _view->setDocumentMargins(QMargins(0, 0, 0, 0));
    _view->setAccessibleName(QStringLiteral("PDF document"));
    // A light ground between and below the pages, instead of the style's dark grey.
    QPalette pal = _view->palette();
    pal.setColor(QPalette::Dark, QColor(0xFFE8EAED));
    _view->setPalette(pal);
    // The viewer owns this default controller, so setController may delete it later.
    setController(new PdfController(this));
}

PdfViewer::~PdfViewer()
{
    // The document reads from the buffer until it is closed.
    _doc->close();
}

void PdfViewer::setPageSpacing(int px) { _view->setPageSpacing(px); }
int PdfViewer::pageSpacing() const { return _view->pageSpacing(); }
int PdfViewer::pageCount() const { return _loaded ? _doc->pageCount() : 0; }

void PdfViewer::setController(PdfController* c)
{
    // Only a controller this viewer owns, and that is being replaced, is deleted. Controllers
    // passed in from outside are left alone.
    if (_controller && _controller->parent() == this && _controller != c)
        _controller->deleteLater();
    _controller = c;
    if (c) c->_attach(this);
}

void PdfViewer::openAsset(const QString& path)
{
    QString p = path;
    // Only paths starting with "assets/" are mapped through assetPath; all other paths are used as
    // given.
    if (p.startsWith(QLatin1String("assets/"))) p = assetPath(p);
    _start(p);
}

void PdfViewer::openFile(const QString& path) { _start(path); }

void PdfViewer::_reset()
{
    // Bumping the generation makes any _finish still pending from an earlier open return without
    // reporting.
    ++_generation;
    _loaded = false;
    _error.clear();
    // The document is closed before its buffer is deleted, because it may still read from it.
    _doc->close();
    delete _buffer;
    _buffer = nullptr;
}

void PdfViewer::openData(const QByteArray& data)
{
    _reset();
    const int gen = _generation;
    _openDevice(data);
    QTimer::singleShot(0, this, [this, gen] { _finish(gen); });
}

void PdfViewer::_start(const QString& path)
{
    _reset();
    const int gen = _generation;
    if (path.startsWith(QLatin1String(":/")) || path.startsWith(QLatin1String("qrc:"))) {
        // "qrc:/x" becomes ":/x" by dropping the first three characters. Resource files are read
        // into memory and loaded from a buffer.
        QFile f(path.startsWith(QLatin1String("qrc:")) ? path.mid(3) : path);
        if (!f.open(QIODevice::ReadOnly)) {
            _error = QStringLiteral("file not found");
        } else {
            _openDevice(f.readAll());
        }
    } else if (!QFileInfo(path).isFile()) {
        _error = QStringLiteral("file not found");
    } else {
        // A local file is loaded by path, and the load reports its error at once.
        const auto err = _doc->load(path);
        if (err != QPdfDocument::Error::None)
            _error = pdfErrorDescription(int(err));
    }
    // Report after the caller has connected, as a load that finished later would.
    QTimer::singleShot(0, this, [this, gen] { _finish(gen); });
}

void PdfViewer::_openDevice(const QByteArray& data)
{
    // The buffer is parented to the viewer and lives until the next _reset.
    _buffer = new QBuffer(this);
    _buffer->setData(data);
    _buffer->open(QIODevice::ReadOnly);
    _doc->load(_buffer);
    // Loading from a device may still be in progress here. Only an immediate error is recorded
    // now, and _finish handles the rest.
    if (_doc->status() == QPdfDocument::Status::Error)
        _error = pdfErrorDescription(int(_doc->error()));
}

void PdfViewer::_finish(int gen)
{
    if (gen != _generation) return;
    if (_error.isEmpty()) {
        const auto st = _doc->status();
        if (st == QPdfDocument::Status::Loading) {
            // Still reading: wait for the document's own verdict.
            auto* ctx = new QObject(this);
            connect(_doc, &QPdfDocument::statusChanged, ctx, [this, gen, ctx](QPdfDocument::Status) {
                if (_doc->status() == QPdfDocument::Status::Loading) return;
                ctx->deleteLater();
                _finish(gen);
            });
            return;
        }
        // A document that is ready but has no pages is a failure too. The document's own error is
        // preferred when it has one.
        if (st != QPdfDocument::Status::Ready || _doc->pageCount() <= 0)
            _error = _doc->error() != QPdfDocument::Error::None ? pdfErrorDescription(int(_doc->error()))
                                                                : QStringLiteral("the document has no pages");
    }
    if (!_error.isEmpty()) {
        Q_EMIT failed(_error);
        return;
    }
    _loaded = true;
    Q_EMIT loaded(_doc->pageCount());
}

} // namespace zv::ui
