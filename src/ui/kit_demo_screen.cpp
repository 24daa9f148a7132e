/*
 * Builds a demo screen that stacks the brand app bar, a gradient heading, a row of animation and
 * SVG art, a swipeable note card and a PDF viewer, and makes the sample PDF that viewer opens.
 * drawSample paints every page through one QPainter on a QPdfWriter. writeSamplePdf points the
 * writer at a file, and samplePdf points it at an in-memory buffer. The card's swipe confirm
 * toggles the screen's bookmark flag and always answers false, and PDF load failures show up as a
 * screen message.
 */
#include "ui/kit_demo_screen.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QVBoxLayout>

#include "ui/async.h"
#include "ui/brand_app_bar.h"
#include "ui/gradient_text.h"
#include "ui/icons.h"
#include "ui/lottie_view.h"
#include "ui/pdf_view.h"
#include "ui/registry.h"
#include "ui/svg_art.h"
#include "ui/swipe_to_act.h"
#include "ui/theme.h"

namespace zv::ui {

namespace {
// Returns false when the painter cannot begin on the writer; otherwise it returns the result of
// ending the painter, which finishes the document.
bool drawSample(QPdfWriter& writer, int pages)
{
    writer.setPageSize(QPageSize(QPageSize::A5));
    // At 96 dots per inch, writer.width(), writer.height() and every drawing coordinate below are
    // in units of 1/96 inch.
    writer.setResolution(96);
    writer.setTitle(QStringLiteral("Sample note"));
    QPainter p;
    if (!p.begin(&writer)) return false;
    const QRect page(0, 0, writer.width(), writer.height());
    // With zero or negative pages nothing is drawn between begin and end.
    for (int i = 0; i < pages; ++i) {
        // The painter starts on the first page, so only later pages need newPage.
        if (i > 0) writer.newPage();
        // Each page gets a 70-unit accent band holding the white heading, then body text from y
        // 96, inset 24 on both sides.
        p.fillRect(QRect(0, 0, page.width(), 70), theme::accentBlue);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("Poppins"), 18, QFont::Bold));
        p.drawText(QRect(24, 0, page.width() - 48, 70), Qt::AlignVCenter, QStringLiteral("Sample note, page %1").arg(i + 1));
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("Poppins"), 11));
        p.drawText(QRect(24, 96, page.width() - 48, page.height() - 120), Qt::TextWordWrap,
                   QStringLiteral("The constitution of a state sets out how power is divided, how it is checked, "
                                  "and which rights every citizen keeps. Short notes help to revise the main "
                                  "points before an examination."));
    }
    return p.end();
}
} // namespace

bool writeSamplePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    return drawSample(writer, pages);
}

QByteArray samplePdf(int pages)
{
    // The buffer is opened for writing before the writer takes it.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // A failed draw gives an empty array.
        if (!drawSample(writer, pages)) return {};
    }
    return buffer.data();
}

namespace {

// The item card of the notes lists: a blue gradient panel with an icon box
// and a title.
class DemoNoteCard : public QWidget {
public:
    explicit DemoNoteCard(const QString& title, QWidget* parent = nullptr) : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(22, 16, 22, 16);
        row->setSpacing(16);
        auto* box = new QLabel(this);
        box->setPixmap(materialPixmap(QStringLiteral("description"), Qt::white, 30, devicePixelRatioF()));
        box->setFixedSize(50, 50);
        box->setAlignment(Qt::AlignCenter);
        // A translucent white box sits behind the icon, with rounded corners to match the card.
        box->setStyleSheet(QStringLiteral("background: rgba(255,255,255,51); border-radius: 8px;"));
        row->addWidget(box);
        auto* text = new QLabel(title, this);
        text->setFont(theme::poppins(16, QFont::Medium));
        text->setStyleSheet(QStringLiteral("color: white;"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        setMinimumHeight(82);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The card paints only its rounded rectangle with 12-pixel corners and leaves the corners
        // outside it untouched.
        path.addRoundedRect(QRectF(rect()), 12, 12);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, theme::accentBlue);
        g.setColorAt(1, theme::cardGradientEnd);
        p.fillPath(path, g);
    }
};

} // namespace

KitDemoScreen::KitDemoScreen(QWidget* parent) : Screen(parent)
{
    // Auto-fill with a white Window colour gives the screen an opaque white background.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BrandAppBar(BrandAppBarOptions{.tap = TitleTap::Returning}, this));

    auto* body = new QVBoxLayout();
    body->setContentsMargins(16, 8, 16, 12);
    body->setSpacing(12);
    col->addLayout(body, 1);

    auto* heading = new GradientText(QStringLiteral("Interface kit"), this);
    heading->setTextFont(theme::poppins(26, QFont::Bold));
    heading->setDirection(GradientDirection::LeftToRight);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    body->addWidget(heading);

    auto* art = new QWidget(this);
    art->setFixedHeight(120);
    auto* artRow = new QHBoxLayout(art);
    artRow->setContentsMargins(0, 0, 0, 0);
    auto* lottie = new LottieView(QStringLiteral("assets/loading.json"), art);
    lottie->setFixedSize(120, 120);
    lottie->setFallbackText(QStringLiteral("Loading..."));
    artRow->addWidget(lottie);
    auto* wave = new SvgArt(QStringLiteral("assets/uikit/wave.svg"), art);
    wave->setMinimumWidth(100);
    artRow->addWidget(wave, 1);
    auto* book = new SvgArt(QStringLiteral("assets/uikit/book.svg"), art);
    book->setFixedSize(90, 90);
    book->setRotation(-12);
    book->setScale(0.9);
    artRow->addWidget(book);
    body->addWidget(art);

    auto* card = new DemoNoteCard(QStringLiteral("Constitutional history of Pakistan"), this);
    // SwipeToAct wraps the card. The lines below set its colour, its icon and the action name.
    _swipe = new SwipeToAct(card, this);
    _swipe->setBackground(QColor::fromRgba(0xFFFF9800));
    _swipe->setIcon(QStringLiteral("bookmark"), Qt::white, 24);
    _swipe->setActionName(QStringLiteral("Bookmark"));
    // g is captured when the lambda is created and checked after the 150 ms wait, so _bookmarked
    // and showMessage are touched only while it still tests true. Each confirmed swipe flips the
    // flag, so two swipes leave it false again.
    _swipe->setConfirm([this, g = guard()]() -> QCoro::Task<bool> {
        co_await sleepFor(150);
        if (!g) co_return false;
        _bookmarked = !_bookmarked;
        showMessage(_bookmarked ? QStringLiteral("Bookmarked") : QStringLiteral("Bookmark removed"), 2000);
        co_return false; // the card stays in the list
    });
    body->addWidget(_swipe);

    auto* hint = new QLabel(QStringLiteral("Swipe the card to the left to bookmark it."), this);
    hint->setFont(theme::poppins(12));
    hint->setStyleSheet(QStringLiteral("color: #757575;"));
    body->addWidget(hint);

    _pdf = new PdfViewer(this);
    _pdf->setPageSpacing(4);
    _pdf->setMinimumHeight(200);
    body->addWidget(_pdf, 1);

    // Two pages, samplePdf's default, are loaded from memory, and no file is written.
    _pdf->openData(samplePdf());
    connect(_pdf, &PdfViewer::failed, this, [this](const QString& d) { showMessage(QStringLiteral("Failed to open PDF: ") + d); });
}

} // namespace zv::ui

using zv::ui::KitDemoScreen;
ZV_REGISTER_SCREEN(KitDemoScreen);
