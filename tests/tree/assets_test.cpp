// Every "assets/..." text in the sources must name a file in the bundle.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// path is the literal as written. where is the source path below the source root, plus ":" and the
// line.
struct AssetUse {
    QString path;
    QString where;
};

// The string literals of a C++ source with the line each starts on;
// comments are skipped.
QList<QPair<QString, int>> stringLiterals(const QString& text)
{
    QList<QPair<QString, int>> out;
    // The scanner has five states: code, line comment, block comment, string, and character
    // literal. Quotes inside comments or character literals never start a string.
    enum { Code, Line, Block, Str, Chr } state = Code;
    QString cur;
    int line = 1, start = 1;
    for (int i = 0; i < text.size(); ++i) {
        // n is the next character, or a null QChar at the end of the text, so look-ahead never
        // reads past the end.
        const QChar c = text[i], n = i + 1 < text.size() ? text[i + 1] : QChar();
        // Lines are counted before the state switch, so newlines inside comments and strings are
        // counted too.
        if (c == QLatin1Char('\n')) ++line;
        switch (state) {
        case Code:
            if (c == QLatin1Char('/') && n == QLatin1Char('/')) state = Line;
            else if (c == QLatin1Char('/') && n == QLatin1Char('*')) { state = Block; ++i; }
            else if (c == QLatin1Char('"')) { state = Str; cur.clear(); start = line; }
            else if (c == QLatin1Char('\'')) state = Chr;
            break;
        case Line:
            if (c == QLatin1Char('\n')) state = Code;
            break;
        case Block:
            if (c == QLatin1Char('*') && n == QLatin1Char('/')) { state = Code; ++i; }
            break;
        case Str:
            // An escape is kept as its two raw characters, and an escaped quote never ends the
            // literal. So "q\"" yields q\" unchanged.
            if (c == QLatin1Char('\\')) { cur += c; cur += n; ++i; }
            else if (c == QLatin1Char('"')) { out.append({cur, start}); state = Code; }
            else cur += c;
            break;
        case Chr:
            // The escaped character is skipped, so '\'' does not end the character literal early.
            if (c == QLatin1Char('\\')) ++i;
            else if (c == QLatin1Char('\'')) state = Code;
            break;
        }
    }
    return out;
}

QList<AssetUse> assetTexts()
{
    QList<AssetUse> out;
    // A literal that is one asset path.
    static const QRegularExpression re(QStringLiteral(R"re(^assets/[^"\s\\%]+$)re"));
    // ZORVANE_SOURCE_DIR is joined to "/src" at compile time, and every .cpp and .h file below it
    // is read.
    QDirIterator it(QStringLiteral(ZORVANE_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        // A file that cannot be opened is skipped without a failure.
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (const auto& [literal, line] : stringLiterals(text))
            if (re.match(literal).hasMatch())
                out.append({literal, file.mid(int(qstrlen(ZORVANE_SOURCE_DIR)) + 1) + QLatin1Char(':') + QString::number(line)});
    }
    return out;
}

} // namespace

TEST(AssetsTree, EveryNamedAssetIsInTheBundle)
{
    const QList<AssetUse> uses = assetTexts();
    // This guards against a broken scanner, which would otherwise let the check below pass with
    // nothing checked.
    EXPECT_FALSE(uses.isEmpty()) << "the scan found no asset texts at all";
    QStringList missing;
    for (const AssetUse& u : uses) {
        // A folder prefix ("assets/maps/") is fine when the folder exists.
        const QString res = QLatin1String(":/") + u.path;
        const bool ok = u.path.endsWith(QLatin1Char('/')) ? QDir(res).exists() : QFile::exists(res);
        if (!ok) missing << u.path + QStringLiteral("  (") + u.where + QLatin1Char(')');
    }
    EXPECT_TRUE(missing.isEmpty()) << "missing from assets/:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

TEST(AssetsTree, LiteralsOutsideComments)
{
    const auto lits = stringLiterals(QStringLiteral("// \"assets/a.png\"\nf(\"assets/b.png\", 'x', \"q\\\"\");\n/* \"assets/c\" */ \"d\""));
    ASSERT_EQ(lits.size(), 3);
    EXPECT_EQ(lits[0].first, QStringLiteral("assets/b.png"));
    EXPECT_EQ(lits[0].second, 2);
    EXPECT_EQ(lits[1].first, QStringLiteral("q\\\""));
    EXPECT_EQ(lits[2].first, QStringLiteral("d"));
}

TEST(AssetsTree, ScannerSeesTheLoadingAnimation)
{
    // The file must be in the bundle, and the scanner must also report its literal, so the scan
    // and the bundle agree on at least this one file.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/assets/loading.json")));
    bool seen = false;
    for (const AssetUse& u : assetTexts()) seen = seen || u.path == QLatin1String("assets/loading.json");
    EXPECT_TRUE(seen);
}
