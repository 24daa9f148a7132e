/*
 * Configures five Current Affairs screens on shared kinds bases: notes and quotes lists on
 * TopicNotesScreen, their PDF detail screens on NotePdfScreen, and a terminologies screen. The two
 * list configs differ in collection, bookmark field, texts, icon and padding. Their openNote
 * callbacks pick the detail screen: notes pass the document id, quotes pass the stored pdfUrl. The
 * detail configs follow that split, with notes found by document in CA_Notes and quotes by
 * location, and each names its local file its own way.
 */
#include <QCryptographicHash>

#include "app/CSS/CurrentAffairs/CurrentAffairs.h"
#include "kinds/pdf_location.h"

namespace zv::app::current_affairs {

using kinds::NotePdfArgs;
using kinds::NotePdfConfig;

namespace {
kinds::TopicNotesConfig notes()
{
    kinds::TopicNotesConfig c;
    c.collection = QStringLiteral("CA_Notes");
    c.orderBy = QStringLiteral("title");
    c.bookmarkField = QStringLiteral("bookmarkedCANotes");
    c.heading = QStringLiteral("Current Affairs Notes");
    c.errorText = QStringLiteral("Error loading notes");
    c.emptyText = QStringLiteral("No matching notes found");
    c.icon = QStringLiteral("description");
    c.cardPadding = 14;
    // Only the note's title and id reach the detail screen; its pdfUrl is not passed on.
    c.openNote = [](const kinds::NoteRef& n) { return new CANotesDetailScreen(n.title, n.id); };
    return c;
}

kinds::TopicNotesConfig quotes()
{
    kinds::TopicNotesConfig c;
    c.collection = QStringLiteral("CAQuotes");
    c.orderBy = QStringLiteral("title");
    c.bookmarkField = QStringLiteral("bookmarkedQuotes");
    c.heading = QStringLiteral("Current Affairs Quotes");
    c.errorText = QStringLiteral("Error loading quotes");
    c.emptyText = QStringLiteral("No matching quotes found");
    c.icon = QStringLiteral("format_quote");
    c.cardPadding = 25;
    c.openNote = [](const kinds::NoteRef& n) { return new CAQuotesDetailScreen(n.title, n.pdfUrl); };
    return c;
}

NotePdfConfig noteDetail()
{
    NotePdfConfig c;
    c.source = NotePdfConfig::Source::ByDocument;
    c.collection = QStringLiteral("CA_Notes");
    // Gives "ca_note_" + cleaned title + "_" + id. The id keeps notes with equal titles apart, and
    // the second argument is ignored.
    c.localName = [](const NotePdfArgs& a, const QString&) -> QString {
        return QStringLiteral("ca_note_") + kinds::cleanedTitle(a.title) + QLatin1Char('_') + a.id;
    };
    c.logPrefix = QStringLiteral("CANotesDetailScreen: ");
    c.firstLogLine = QStringLiteral("Initiating fetch and load for: ");
    c.loadName = QStringLiteral("_fetchAndLoadPdf");
    c.proxyFailText = QStringLiteral("Failed to download CA note securely.");
    c.failurePrefix = QStringLiteral("Failed to fetch or load PDF: ");
    return c;
}

NotePdfConfig quoteDetail()
{
    NotePdfConfig c;
    c.source = NotePdfConfig::Source::ByLocation;
    // Two quotes with the same title must not share a file: the location's
    // digest tells them apart.
    c.localName = [](const NotePdfArgs& a, const QString&) -> QString {
        // Takes the first 8 hex characters of the location's SHA-1. Unlike notes, the title here
        // is lowercased.
        const QByteArray digest = QCryptographicHash::hash(a.location.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
        return QStringLiteral("ca_quote_") + kinds::cleanedTitle(a.title).toLower() + QLatin1Char('_')
               + QString::fromLatin1(digest);
    };
    c.logPrefix = QStringLiteral("CAQuotesDetailScreen: ");
    c.firstLogLine = QStringLiteral("Initiating secure PDF load for: ");
    c.loadName = QStringLiteral("_loadPdfSecurely");
    c.proxyFailText = QStringLiteral("Failed to load quotes PDF securely. Please try again.");
    c.failurePrefix = QStringLiteral("Error loading PDF: ");
    return c;
}

kinds::TerminologiesConfig terminologies()
{
    // Designated initialisers must follow the member order of TerminologiesConfig; members not
    // named keep their defaults.
    return {
        .documentPath = QStringLiteral("CATerminologies/Terminologies"),
        .defaultTitle = QStringLiteral("CA Terminologies"),
        .localPrefix = QStringLiteral("ca_terminologies_"),
        .logPrefix = QStringLiteral("CATerminologiesScreen: "),
        .proxyFailText = QStringLiteral("Failed to download terminologies PDF securely."),
        .failurePrefix = QStringLiteral("Error fetching terminologies: "),
    };
}
} // namespace

CANotesScreen::CANotesScreen() : kinds::TopicNotesScreen(notes()) {}
CAQuotesScreen::CAQuotesScreen() : kinds::TopicNotesScreen(quotes()) {}
// noteId fills the id slot and the location is left empty, matching Source::ByDocument.
CANotesDetailScreen::CANotesDetailScreen(const QString& title, const QString& noteId)
    : kinds::NotePdfScreen(noteDetail(), {title, noteId, {}})
{
}
// pdfUrl fills the location slot and the id is left empty, matching Source::ByLocation.
CAQuotesDetailScreen::CAQuotesDetailScreen(const QString& title, const QString& pdfUrl)
    : kinds::NotePdfScreen(quoteDetail(), {title, {}, pdfUrl})
{
}
CATerminologiesScreen::CATerminologiesScreen() : kinds::TerminologiesScreen(terminologies()) {}

// The detail screens are not registered here; they are reached only through openNote.
ZV_REGISTER_SCREEN(CANotesScreen);
ZV_REGISTER_SCREEN(CAQuotesScreen);
ZV_REGISTER_SCREEN(CATerminologiesScreen);

} // namespace zv::app::current_affairs
