#pragma once
#include <QCoroTask>
#include <QStringList>
#include <QVariant>

namespace zv::kinds {

// Reads one array field of a document: a missing document or field is the
// empty list; a field that is not an array throws.
QCoro::Task<QVariantList> readArrayField(QString documentPath, QString field);

// Adds or removes one value of an array field with a merge write. Only that
// value changes: a stale or empty local copy can never overwrite the stored
// list, and other fields (and other subjects' ids in a shared field) stay.
// Throws when the write fails.
QCoro::Task<void> toggleArrayValue(QString documentPath, QString field, QVariant value, bool add);

// The signed-in user's id, or empty.
QString currentUserId();

} // namespace zv::kinds
