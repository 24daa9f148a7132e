/*
 * Reads and toggles array fields of single cloud documents addressed by path, and gives the
 * signed-in user's id. A toggle adds or removes one value through array union or removal, so the
 * other elements stay as they are.
 */
#include "kinds/bookmarks.h"

#include "platform/cloud/auth.h"
#include "platform/cloud/firestore.h"

namespace zv::kinds {

QCoro::Task<QVariantList> readArrayField(QString documentPath, QString field)
{
    // Named values only in co_await expressions: g++ 12 mishandles temporaries there.
    const cloud::DocumentReference ref = cloud::Firestore::instance().doc(documentPath);
    const cloud::DocumentSnapshot snap = co_await ref.get();
    // A missing document, a missing field or a null value reads as an empty list; any other
    // non-list value throws.
    if (!snap.exists() || !snap.has(field)) co_return QVariantList{};
    const QVariant v = snap.get(field);
    if (cloud::isNull(v)) co_return QVariantList{};
    if (v.typeId() != QMetaType::QVariantList)
        throw std::runtime_error(QString::fromUtf8("field %1 is not a list").arg(field).toStdString());
    co_return v.toList();
}

namespace {
// Built outside the coroutine: g++ 12 miscompiles initialiser lists there.
QVariantMap toggleFields(const QString& field, const QVariant& value, bool add)
{
    QVariantList one;
    one << value;
    QVariantMap fields;
    // Adding a value already present, or removing one that is absent, leaves the array as it is.
    fields.insert(field, add ? cloud::FieldValue::arrayUnion(one) : cloud::FieldValue::arrayRemove(one));
    return fields;
}
} // namespace

QCoro::Task<void> toggleArrayValue(QString documentPath, QString field, QVariant value, bool add)
{
    const QVariantMap fields = toggleFields(field, value, add);
    const cloud::DocumentReference ref = cloud::Firestore::instance().doc(documentPath);
    co_await ref.set(fields, true);
}

QString currentUserId()
{
    const auto user = cloud::Auth::instance().currentUser();
    // An empty string when nobody is signed in.
    return user ? user->uid : QString();
}

} // namespace zv::kinds
