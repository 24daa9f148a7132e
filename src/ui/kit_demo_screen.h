#pragma once
#include "ui/screen.h"

namespace zv::ui {

class PdfViewer;
class SwipeToAct;

// Shows the pieces of the interface kit together: the brand bar, gradient
// text, a note card with swipe, a Lottie animation, SVG art and a PDF page.
class KitDemoScreen : public Screen {
    Q_OBJECT
public:
    explicit KitDemoScreen(QWidget* parent = nullptr);

    PdfViewer* pdfViewer() const { return _pdf; }
    SwipeToAct* noteSwipe() const { return _swipe; }
    bool isBookmarked() const { return _bookmarked; }

private:
    PdfViewer* _pdf = nullptr;
    SwipeToAct* _swipe = nullptr;
    bool _bookmarked = false;
};

// A small sample PDF (pages with a heading and text), written to path or
// returned as bytes.
bool writeSamplePdf(const QString& path, int pages = 2);
QByteArray samplePdf(int pages = 2);

} // namespace zv::ui
