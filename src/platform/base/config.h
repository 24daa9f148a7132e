#pragma once
#include <QString>
#include <QStringList>

namespace zv {

// Deployment settings. Defaults serve the embedded backend; command-line
// options and environment variables override them (see README.md).
struct AppConfig {
    // The shared "cloud": accounts, documents, objects, messages.
    QString storeDir;
    // This installation's own data: preferences, installation id, session.
    QString installDir;

    // Cloud project options (neutral defaults for the embedded backend).
    QString projectId = QStringLiteral("zorvane-local");
    QString apiKey = QStringLiteral("local-api-key");
    QString appId = QStringLiteral("1:000000000000:desktop:zorvane");
    QString storageBucket = QStringLiteral("zorvane-local.appspot.com");
    // Host of download URLs; requests for it go to the loopback server.
    QString storageHost = QStringLiteral("firebasestorage.googleapis.com");
    // Address of the PDF proxy; requests for its host go to the loopback server.
    QString proxyUrl = QStringLiteral("https://pdf-proxy.zorvane.local/pdf");

    // Maker and support details shown by the about and legal screens.
    QString companyName = QStringLiteral("Zorvane");
    QString supportEmail = QStringLiteral("support@zorvane.local");
    // Shown by the "Logged Out" dialog and as the about screen's WhatsApp contact.
    QString supportPhone = QStringLiteral("+92 300 0000000");
    QString termsUrl = QStringLiteral("https://zorvane.local/terms-and-conditions");
    QString privacyUrl = QStringLiteral("https://zorvane.local/privacy-policy");
    // Syllabus PDFs are plain downloads; the proxy host serves them here.
    QString syllabusBaseUrl = QStringLiteral("https://pdf-proxy.zorvane.local/syllabus/");

    // Seed the sample content into an empty store at start.
    bool seedOnStart = true;
    // Port of the loopback server; 0 picks a free one.
    quint16 loopbackPort = 0;

    // Reads ZORVANE_* environment variables, then the options in args
    // (args[0] is the program). Unknown options are returned in *rest.
    static AppConfig fromEnvironmentAndArgs(const QStringList& args, QStringList* rest = nullptr,
                                            QString* error = nullptr);
    // A config whose two directories live under one root folder.
    static AppConfig forDataRoot(const QString& root);

    static QString helpText();
};

// The process-wide configuration, set once at start (tests set their own).
const AppConfig& config();
void setConfig(const AppConfig& c);

} // namespace zv
