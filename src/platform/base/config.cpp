/*
 * Builds the process-wide AppConfig. The default instance is created lazily under the user's
 * generic data folder. fromEnvironmentAndArgs copies it, overlays environment variables and then
 * command-line options, and returns the result without storing it. A single table maps each option
 * name and variable to an AppConfig string member, so parsing both sources and printing helpText
 * all walk the same rows. config() and setConfig() read and replace the stored instance, so a
 * setConfig made earlier becomes the base for later parsing.
 */
#include "platform/base/config.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace zv {
namespace {
AppConfig& current()
{
    // A function-local static is built on first use, and C++ makes that first construction
    // thread-safe. Its two folders sit in a subfolder of GenericDataLocation, and every other
    // field keeps its member default.
    static AppConfig c = AppConfig::forDataRoot(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zorvane"));
    return c;
}

// One row per overridable string setting. The pointer-to-member `field` lets a single loop assign
// any QString member through `c.*o.field`.
struct Option {
    const char* name;
    const char* env;
    QString AppConfig::*field;
};

// Only these string members and seedOnStart can be changed from outside. appId, storageBucket and
// loopbackPort keep their defaults unless code calls setConfig.
const Option kOptions[] = {
    {"--store", "ZORVANE_STORE", &AppConfig::storeDir},
    {"--install", "ZORVANE_INSTALL", &AppConfig::installDir},
    {"--project-id", "ZORVANE_PROJECT_ID", &AppConfig::projectId},
    {"--api-key", "ZORVANE_API_KEY", &AppConfig::apiKey},
    {"--storage-host", "ZORVANE_STORAGE_HOST", &AppConfig::storageHost},
    {"--proxy-url", "ZORVANE_PROXY_URL", &AppConfig::proxyUrl},
    {"--company", "ZORVANE_COMPANY", &AppConfig::companyName},
    {"--support-email", "ZORVANE_SUPPORT_EMAIL", &AppConfig::supportEmail},
    {"--support-phone", "ZORVANE_SUPPORT_PHONE", &AppConfig::supportPhone},
    {"--terms-url", "ZORVANE_TERMS_URL", &AppConfig::termsUrl},
    {"--privacy-url", "ZORVANE_PRIVACY_URL", &AppConfig::privacyUrl},
    {"--syllabus-url", "ZORVANE_SYLLABUS_URL", &AppConfig::syllabusBaseUrl},
};
} // namespace

// Only the two folders are derived from root; every other field keeps its member default. For
// example, root "/d" gives storeDir "/d/store" and installDir "/d/install".
AppConfig AppConfig::forDataRoot(const QString& root)
{
    AppConfig c;
    c.storeDir = QDir(root).filePath(QStringLiteral("store"));
    c.installDir = QDir(root).filePath(QStringLiteral("install"));
    return c;
}

AppConfig AppConfig::fromEnvironmentAndArgs(const QStringList& args, QStringList* rest, QString* error)
{
    const auto env = QProcessEnvironment::systemEnvironment();
    // Starts from the stored instance rather than a fresh AppConfig, so values from an earlier
    // setConfig survive unless overridden.
    AppConfig c = current();
    // Copies only the two folders from a root-derived config, so other fields set before or after
    // are left alone.
    auto applyRoot = [&c](const QString& root) {
        const AppConfig r = forDataRoot(root);
        c.storeDir = r.storeDir;
        c.installDir = r.installDir;
    };
    // ZORVANE_DATA is applied before the per-option variables, so ZORVANE_STORE or ZORVANE_INSTALL
    // still override the matching folder.
    if (env.contains(QStringLiteral("ZORVANE_DATA")))
        applyRoot(env.value(QStringLiteral("ZORVANE_DATA")));
    for (const Option& o : kOptions)
        if (env.contains(QLatin1String(o.env)))
            c.*o.field = env.value(QLatin1String(o.env));
    // Only the exact value "1" turns seeding off; any other value leaves the current setting.
    if (env.value(QStringLiteral("ZORVANE_NO_SEED")) == QLatin1String("1"))
        c.seedOnStart = false;

    // Index 0 is the program name. Arguments run after the environment and in order, so later ones
    // win. "--data /a --store /b" gives store /b and install /a/install, while the reverse order
    // gives /a/store.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Consumes the next argument by advancing the loop index, so the value is never examined
        // as an option itself.
        auto value = [&](QString* out) {
            if (i + 1 >= args.size()) {
                if (error) *error = QStringLiteral("Option %1 needs a value").arg(a);
                return false;
            }
            *out = args[++i];
            return true;
        };
        bool known = false;
        if (a == QLatin1String("--data")) {
            QString root;
            // A missing value stops parsing and returns what was built so far. The only sign of
            // this is *error, and only when error is non-null.
            if (!value(&root)) return c;
            applyRoot(root);
            known = true;
        } else if (a == QLatin1String("--no-seed")) {
            c.seedOnStart = false;
            known = true;
        } else {
            for (const Option& o : kOptions) {
                if (a == QLatin1String(o.name)) {
                    if (!value(&(c.*o.field))) return c;
                    known = true;
                    break;
                }
            }
        }
        // Unknown arguments, including positional ones, are passed on in order. Values consumed by
        // known options are never added.
        if (!known && rest)
            rest->append(a);
    }
    return c;
}

QString AppConfig::helpText()
{
    QString t = QStringLiteral("  --data DIR            store and installation folders under DIR (ZORVANE_DATA)\n"
                               "  --no-seed             do not load the sample content into an empty store (ZORVANE_NO_SEED=1)\n");
    // leftJustified pads the option column to 24 characters but does not truncate, so a longer
    // name pushes its variable name further right.
    for (const Option& o : kOptions)
        t += QString(QStringLiteral("  ") + QLatin1String(o.name) + QStringLiteral(" VALUE")).leftJustified(24)
             + QStringLiteral("(%1)\n").arg(QLatin1String(o.env));
    return t;
}

const AppConfig& config() { return current(); }
void setConfig(const AppConfig& c) { current() = c; }

} // namespace zv
