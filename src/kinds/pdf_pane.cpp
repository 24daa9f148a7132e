/*
 * Wraps a QPdfDocument and a QPdfView in one widget that shows the pages stacked and fitted to
 * width. It opens a file or a Qt resource and reports the outcome through the loaded or failed
 * signal.
 */
#include "kinds/pdf_pane.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QTimer>
#include <QVBoxLayout>

namespace zv::kinds {

namespace {
// Turns a load error into the text carried by failed; None gives an empty string and any unlisted
// value "Unknown error".
QString describe(QPdfDocument::Error e)
{
    switch (e) {
    case QPdfDocument::Error::None: return {};
    case QPdfDocument::Error::FileNotFound: return QStringLiteral("File not found");
    case QPdfDocument::Error::InvalidFileFormat: return QStringLiteral("Invalid file format");
    case QPdfDocument::Error::IncorrectPassword: return QStringLiteral("Incorrect password");
    case QPdfDocument::Error::UnsupportedSecurityScheme: return QStringLiteral("Unsupported security scheme");
    case QPdfDocument::Error::DataNotYetAvailable: return QStringLiteral("Data not yet available");
    case QPdfDocument::Error::Unknown: break;
    }
    return QStringLiteral("Unknown error");
}
} // namespace

PdfPane::PdfPane(QWidget* parent, int pageSpacing) : QWidget(parent)
{
    _doc = new QPdfDocument(this);
    _view = new QPdfView(this);
    _view->setDocument(_doc);
    _view->setPageMode(QPdfView::PageMode::MultiPage);
    _view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    _view->setPageSpacing(pageSpacing);
    _view->setAccessibleName(QStringLiteral("PDF document"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(_view);
}

void PdfPane::openFile(const QString& path) { _open(path); }
// The ":/" prefix makes the path a Qt resource path.
void PdfPane::openAsset(const QString& assetPath) { _open(QStringLiteral(":/") + assetPath); }
int PdfPane::pageCount() const { return _doc->pageCount(); }

void PdfPane::_open(const QString& path)
{
    _path = path;
    const auto err = _doc->load(path);
    // Reported from the event loop, like a viewer that loads in the background.
    QTimer::singleShot(0, this, [this, err] {
        if (err == QPdfDocument::Error::None && _doc->pageCount() > 0) Q_EMIT loaded(_doc->pageCount());
        else Q_EMIT failed(describe(err == QPdfDocument::Error::None ? QPdfDocument::Error::InvalidFileFormat : err));
    });
}

} // namespace zv::kinds
