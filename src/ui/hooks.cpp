/*
 * Counts and reports errors that reach the interface without a handler. Async failures are only
 * logged. Errors escaping screen code also go to the console, with a full header for the first one
 * and a single line for each later one. Both exception_ptr overloads get their text and type name
 * from describe, which rethrows the pointer to learn what kind of value it holds.
 */
#include "ui/hooks.h"

#include <QDebug>
#include <atomic>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/base/log.h"

namespace zv::ui {
namespace {
std::atomic<int> gAsync{0};
std::atomic<int> gInterface{0};
// Counts console reports; the header is printed only while this is still zero.
std::atomic<int> gReported{0};

// A null pointer skips the rethrow and reaches the final return as "unknown error" with type
// "UnknownError".
QString describe(const std::exception_ptr& p, QString* typeName)
{
    try {
        if (p) std::rethrow_exception(p);
    } catch (const std::exception& e) {
        if (typeName) *typeName = exceptionTypeName(e);
        return QString::fromUtf8(e.what());
    } catch (const QString& s) {
        if (typeName) *typeName = QStringLiteral("QString");
        return s;
    } catch (...) {
        if (typeName) *typeName = QStringLiteral("UnknownError");
        return QStringLiteral("unknown error");
    }
    if (typeName) *typeName = QStringLiteral("UnknownError");
    return QStringLiteral("unknown error");
}
} // namespace

QString exceptionTypeName(const std::exception& e)
{
    const char* mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, so its result is released with std::free. Only status
    // 0 means success; otherwise the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    QString name = QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
    // Keeps the part after the last "::", so "std::runtime_error" becomes "runtime_error".
    const int cut = name.lastIndexOf(QLatin1String("::"));
    return cut >= 0 ? name.mid(cut + 2) : name;
}

void reportUncaughtAsync(const QString& error)
{
    ++gAsync;
    zlog(QStringLiteral("🔴 Uncaught async error: ") + error);
}

void reportUncaughtAsync(const std::exception_ptr& error) { reportUncaughtAsync(describe(error, nullptr)); }

void reportInterfaceError(const QString& typeName, const QString& text)
{
    ++gInterface;
    // The console report: the first error in full, later ones as one line.
    if (gReported++ == 0)
        qWarning().noquote() << "══╡ EXCEPTION CAUGHT BY THE INTERFACE ╞══\n" << typeName << ":" << text;
    else
        qWarning().noquote() << "Another exception was thrown:" << text;
    zlog(QStringLiteral("🔴 ") + typeName + QStringLiteral(": ") + text);
}

void reportInterfaceError(const std::exception_ptr& error)
{
    QString type;
    const QString text = describe(error, &type);
    reportInterfaceError(type, text);
}

int uncaughtAsyncCount() { return gAsync; }
int interfaceErrorCount() { return gInterface; }

} // namespace zv::ui
