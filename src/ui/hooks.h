#pragma once
#include <QString>
#include <exception>

namespace zv::ui {

// Logs "🔴 Uncaught async error: " and the error: work that nobody awaited
// failed. The error counts as handled.
void reportUncaughtAsync(const QString& error);
void reportUncaughtAsync(const std::exception_ptr& error);

// Logs "🔴 ", the error type's name, ": " and the text, after the console
// report: an exception escaped while building or updating a screen.
void reportInterfaceError(const QString& typeName, const QString& text);
void reportInterfaceError(const std::exception_ptr& error);

// Readable name of an exception's dynamic type, without namespaces.
QString exceptionTypeName(const std::exception& e);

// Number of times each hook has run in this process (for tests).
int uncaughtAsyncCount();
int interfaceErrorCount();

} // namespace zv::ui
