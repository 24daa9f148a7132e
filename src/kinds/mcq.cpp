/*
 * Decodes practice exercises from JSON into checked question items, and holds the small rules the
 * quiz screens share for comparing answers, scoring and naming exercise files. loadExerciseAsset
 * opens a bundled resource or a plain file and hands its bytes to parseExercise. parseExercise
 * returns either every item or an error text with no items.
 */
#include "kinds/mcq.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zv::kinds {

ExerciseLoad parseExercise(const QByteArray& json)
{
    ExerciseLoad out;
    // The raw text is stored before parsing, so it is present even in an error result.
    out.text = QString::fromUtf8(json);
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError) {
        out.error = QStringLiteral("FormatException: %1 at offset %2").arg(pe.errorString()).arg(pe.offset);
        return out;
    }
    if (!doc.isArray()) {
        out.error = QStringLiteral("the exercise is not a list of questions");
        return out;
    }
    const QJsonArray arr = doc.array();
    out.decoded = QString::fromUtf8(QJsonDocument(arr).toJson(QJsonDocument::Compact));
    for (qsizetype i = 0; i < arr.size(); ++i) {
        // Any failure clears the items collected so far and numbers the item from one: a bad third
        // entry gives "item 3 has no answer".
        const auto bad = [&](const QString& why) {
            out.items.clear();
            out.error = QStringLiteral("item %1 %2").arg(i + 1).arg(why);
            return out;
        };
        if (!arr[i].isObject()) return bad(QStringLiteral("is not an object"));
        const QJsonObject o = arr[i].toObject();
        if (!o.value("question").isString()) return bad(QStringLiteral("has no question"));
        if (!o.value("answer").isString()) return bad(QStringLiteral("has no answer"));
        if (!o.value("options").isArray()) return bad(QStringLiteral("has no options"));
        McqItem item;
        item.question = o.value("question").toString();
        item.answer = o.value("answer").toString();
        for (const auto& v : o.value("options").toArray()) {
            if (!v.isString()) return bad(QStringLiteral("has an option that is not text"));
            item.options << v.toString();
        }
        // An empty options array passes the type check above and is rejected here with the same
        // message.
        if (item.options.isEmpty()) return bad(QStringLiteral("has no options"));
        out.items << item;
    }
    return out;
}

ExerciseLoad loadExerciseAsset(const QString& assetPath)
{
    // "assets/..." names a bundled asset; any other path a plain file.
    QFile f(assetPath.startsWith(QStringLiteral("assets/")) ? QStringLiteral(":/") + assetPath : assetPath);
    if (!f.open(QIODevice::ReadOnly)) {
        ExerciseLoad out;
        out.error = QStringLiteral("Unable to load asset: \"%1\".").arg(assetPath);
        return out;
    }
    return parseExercise(f.readAll());
}

bool answerMatches(const QString& tapped, const QString& answer)
{
    return tapped.trimmed().toLower() == answer.trimmed().toLower();
}

int percentage(int right, int total)
{
    if (total <= 0) return 0;
    // The product is computed in 64 bits and the division truncates, so 2 of 3 gives 66.
    return int(qint64(right) * 100 / total);
}

QString exerciseFileName(int k)
{
    return QStringLiteral("Exercise%1.json").arg(k);
}

} // namespace zv::kinds
