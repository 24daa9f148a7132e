#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

class QPdfDocument;
class QPdfView;
class QBuffer;

namespace zv::ui {

class PdfViewer;

// Page and zoom of one viewer.
class PdfController : public QObject {
    Q_OBJECT
public:
    explicit PdfController(QObject* parent = nullptr);

    int pageCount() const;
    int currentPage() const; // 0-based
    void jumpToPage(int page);
    void nextPage();
    void previousPage();
    qreal zoom() const;
    // Zoom of the page against its natural size; fitToWidth() returns to
    // the default, where zoom() reads 1.0.
    void setZoom(qreal factor);
    void fitToWidth();
    void zoomIn();
    void zoomOut();

Q_SIGNALS:
    void pageChanged(int page);
    void zoomChanged(qreal factor);

private:
    friend class PdfViewer;
    void _attach(PdfViewer* v);
    QPointer<PdfViewer> _viewer;
};

// A PDF viewer on QPdfView: pages one under the other, fit to width, with a
// given gap between pages and no text selection. The source is a local
// file, an asset ("assets/x.pdf" or ":/assets/x.pdf") or any QIODevice.
class PdfViewer : public QWidget {
    Q_OBJECT
public:
    explicit PdfViewer(QWidget* parent = nullptr);
    ~PdfViewer() override;

    // Starts loading; loaded() or failed() follows asynchronously.
    void openFile(const QString& path);
    void openAsset(const QString& path);
    // A document held in memory (kept by the viewer while shown).
    void openData(const QByteArray& data);
    void setPageSpacing(int px);
    int pageSpacing() const;
    void setController(PdfController* c);
    PdfController* controller() const { return _controller; }

    QPdfDocument* document() const { return _doc; }
    QPdfView* view() const { return _view; }
    int pageCount() const;
    bool isLoaded() const { return _loaded; }
    QString errorDescription() const { return _error; }

Q_SIGNALS:
    void loaded(int pages);
    void failed(const QString& description);

private:
    void _start(const QString& path);
    void _reset();
    void _finish(int generation);
    void _openDevice(const QByteArray& data);

    QPdfDocument* _doc;
    QPdfView* _view;
    PdfController* _controller = nullptr;
    bool _loaded = false;
    QString _error;
    QBuffer* _buffer = nullptr;
    int _generation = 0;
};

// Readable text of a QPdfDocument error.
QString pdfErrorDescription(int error);

} // namespace zv::ui
