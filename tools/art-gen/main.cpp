// art-gen <source> <output>
//   *.svg    -> the picture rasterised (1200 px wide unless the SVG says
//               otherwise) in the format of the output's suffix; a suffix
//               this Qt cannot write (webp) gets PNG data, which readers
//               recognise by content.
//   *.cover  -> a book cover: lines "title", "author", "#rrggbb".
//   *.txt    -> a PDF: first line the title, then paragraphs; lines starting
//               with "# " are headings, "- " bullet points.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>
#include <cstdio>

// Prints the reason and returns exit code 1, so callers can return its result directly.
static int fail(const QString& why)
{
    std::fprintf(stderr, "art-gen: %s\n", qPrintable(why));
    return 1;
}

// Picks the format from the output's lowercased suffix. "jpeg" becomes "jpg", and a suffix missing
// from supportedImageFormats falls back to "png", so "cover.webp" gets PNG bytes when webp cannot
// be written.
static bool saveImage(const QImage& img, const QString& out)
{
    QByteArray fmt = QFileInfo(out).suffix().toLower().toLatin1();
    if (fmt == "jpeg") fmt = "jpg";
    if (!QImageWriter::supportedImageFormats().contains(fmt)) fmt = "png";
    QSaveFile f(out);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Fixed quality and no metadata keep the output the same on every build.
    if (!img.save(&f, fmt.constData(), fmt == "jpg" ? 90 : -1)) return false;
    // QSaveFile writes to a temporary file, and commit() replaces the output only when everything
    // succeeded. A failed write leaves any earlier file untouched.
    return f.commit();
}

static int svg(const QString& in, const QString& out)
{
    QSvgRenderer r(in);
    if (!r.isValid()) return fail("cannot read " + in);
    QSize size = r.defaultSize();
    // Pictures under 600 px wide are scaled up to 1200 wide with the same aspect ratio. For
    // example, 300x200 gives scaled(1200, 800) = 1200x800. Pictures 600 px or wider keep their own
    // size. qMax avoids dividing by a zero width.
    if (size.width() < 600) size = size.scaled(1200, 1200 * size.height() / qMax(1, size.width()), Qt::KeepAspectRatio);
    // Formats with an alpha channel keep the picture's transparent corners;
    // the rest get a white ground.
    QByteArray fmt = QFileInfo(out).suffix().toLower().toLatin1();
    // A webp output counts as having alpha here, and it falls back to PNG, which keeps the
    // transparency.
    const bool alpha = fmt != "jpg" && fmt != "jpeg" && fmt != "bmp";
    QImage img(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    img.fill(alpha ? Qt::transparent : Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    r.render(&p);
    p.end();
    return saveImage(img, out) ? 0 : fail("cannot write " + out);
}

// Returns an empty list when the file cannot be opened. Text mode turns CRLF into LF before the
// split.
static QStringList readLines(const QString& in)
{
    QFile f(in);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readAll()).split('\n');
}

static int cover(const QString& in, const QString& out)
{
    const QStringList l = readLines(in);
    // The lines give the title, the author and the colour, in that order.
    if (l.size() < 3) return fail(in + ": expected title, author and colour lines");
    const QColor base(l[2].trimmed());
    QImage img(400, 560, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A diagonal gradient, lighter at the top left and darker at the bottom right, with a dark 28
    // px spine strip down the left edge.
    QLinearGradient g(0, 0, 400, 560);
    g.setColorAt(0, base.lighter(130));
    g.setColorAt(1, base.darker(160));
    p.fillRect(img.rect(), g);
    p.fillRect(QRect(0, 0, 28, 560), base.darker(200));
    p.setPen(QColor(255, 255, 255, 90));
    p.drawRect(QRect(48, 40, 320, 480));
    QFont title("DejaVu Sans", 30, QFont::Bold);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(64, 90, 290, 280), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, l[0].trimmed());
    QFont author("DejaVu Sans", 16);
    p.setFont(author);
    p.drawText(QRect(64, 390, 290, 100), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, l[1].trimmed());
    p.end();
    return saveImage(img, out) ? 0 : fail("cannot write " + out);
}

// Writes to out + ".part" and renames it only after the inner scope closes. The painter is
// destroyed before the writer, which finishes the PDF, so a half-written file never sits at the
// output path.
static int pdf(const QString& in, const QString& out)
{
    const QStringList lines = readLines(in);
    // An empty but readable file still gives one empty line, so it passes and yields a PDF with a
    // blank title.
    if (lines.isEmpty()) return fail("cannot read " + in);
    const QString tmp = out + ".part";
    {
        QPdfWriter w(tmp);
        w.setTitle(lines[0].trimmed());
        w.setCreator(QStringLiteral("Zorvane"));
        w.setPageSize(QPageSize(QPageSize::A4));
        // At 96 dpi, the painter's viewport is A4 less the 18 mm margins, measured in pixels.
        w.setResolution(96);
        w.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        QPainter p(&w);
        const QRect page = p.viewport();
        const int width = page.width();
        int y = 0;
        // Measures the wrapped height inside a 100000 px tall box. If the block does not fit below
        // y, it starts a new page. Then it draws the block and moves y down by its height plus
        // gapAfter.
        const auto block = [&](const QString& text, const QFont& font, int gapAfter, int indent = 0) {
            p.setFont(font);
            const QRect need = p.boundingRect(QRect(indent, 0, width - indent, 100000), Qt::TextWordWrap, text);
            if (y + need.height() > page.height()) {
                w.newPage();
                y = 0;
            }
            p.drawText(QRect(indent, y, width - indent, need.height()), Qt::TextWordWrap, text);
            y += need.height() + gapAfter;
        };
        block(lines[0].trimmed(), QFont("DejaVu Sans", 20, QFont::Bold), 18);
        for (int i = 1; i < lines.size(); ++i) {
            const QString l = lines[i].trimmed();
            // Blank lines only separate paragraphs; the spacing comes from each block's gapAfter.
            if (l.isEmpty()) continue;
            if (l.startsWith("# ")) block(l.mid(2), QFont("DejaVu Sans", 14, QFont::Bold), 8);
            else if (l.startsWith("- ")) block(QStringLiteral("•  ") + l.mid(2), QFont("DejaVu Sans", 11), 4, 16);
            else block(l, QFont("DejaVu Sans", 11), 10);
        }
    }
    // QFile::rename does not overwrite, so any previous output is removed first.
    QFile::remove(out);
    return QFile::rename(tmp, out) ? 0 : fail("cannot write " + out);
}

int main(int argc, char** argv)
{
    // Set before QGuiApplication is built, so fonts and painting work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) return fail("usage: art-gen <source> <output>");
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    // The source kind is chosen by its suffix, and the match is case-sensitive.
    if (in.endsWith(".svg")) return svg(in, out);
    if (in.endsWith(".cover")) return cover(in, out);
    if (in.endsWith(".txt")) return pdf(in, out);
    return fail("unknown source kind: " + in);
}
