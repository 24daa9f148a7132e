#pragma once
// Loads the sample content into a store. The format is described in
// content/README.md: content/collections/<Collection>.json holds documents
// by id, content/storage/manifest.json lists the objects to generate.
#include <QColor>
#include <QCoroTask>
#include <QSize>
#include <QString>
#include <QStringList>

namespace zv::cloud {

class Backend;

struct SeedReport {
    int documents = 0;
    int objects = 0;
    QStringList problems; // one readable line per skipped entry
};

// contentRoot is a folder or the resource prefix ":/content".
QCoro::Task<SeedReport> seedContent(Backend& backend, const QString& contentRoot);
inline QString defaultContentRoot() { return QStringLiteral(":/content"); }

// A PDF whose first page shows the title and a short text; further pages
// carry their page number.
QByteArray generatePdf(const QString& title, const QString& text, int pages = 1);
// A picture showing its title on a plain background; format "PNG" or "JPG".
QByteArray generatePicture(const QString& title, QSize size, QColor background, const QByteArray& format = "PNG");

} // namespace zv::cloud
