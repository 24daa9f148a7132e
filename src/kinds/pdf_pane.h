#pragma once
#include <QWidget>

class QPdfDocument;
class QPdfView;

namespace zv::kinds {

// The PDF viewer of the kinds: a local file or a bundled asset, without text
// selection, with the given spacing between pages.
class PdfPane : public QWidget {
    Q_OBJECT
public:
    explicit PdfPane(QWidget* parent = nullptr, int pageSpacing = 4);
    void openFile(const QString& path);
    void openAsset(const QString& assetPath);
    int pageCount() const;
    QString openedPath() const { return _path; }

Q_SIGNALS:
    void loaded(int pages);
    void failed(const QString& description);

private:
    void _open(const QString& path);
    QPdfDocument* _doc;
    QPdfView* _view;
    QString _path;
};

} // namespace zv::kinds
