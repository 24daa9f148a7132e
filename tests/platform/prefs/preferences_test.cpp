/*
 * Checks the Preferences singleton: string values stored by key, removal and clearing, persistence
 * in preferences.ini under the install folder with a separate store per folder, and failed writes
 * surfacing as exceptions. get and set block on the coroutine tasks. fails runs a task inside a
 * catching coroutine and reports whether it threw.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCoroTask>

#include "platform/prefs/preferences.h"
#include "support/fixture.h"

using namespace zv;

namespace {
class PreferencesTest : public zv::test::ZTest {
protected:
    Preferences& prefs = Preferences::instance();
    std::optional<QString> get(const QString& k) { return QCoro::waitFor(prefs.getString(k)); }
    void set(const QString& k, const QString& v) { QCoro::waitFor(prefs.setString(k, v)); }
    // QCoro::waitFor never returns from a task that throws: catch inside.
    static bool fails(QCoro::Task<void> t)
    {
        return QCoro::waitFor([](QCoro::Task<void> t) -> QCoro::Task<bool> {
            try {
                co_await std::move(t);
            } catch (const std::exception&) {
                co_return true;
            }
            co_return false;
        }(std::move(t)));
    }
};
} // namespace

TEST_F(PreferencesTest, SetGetRemoveClear)
{
    // A key that was never set reads as nullopt, which is distinct from an empty string.
    EXPECT_EQ(get("cached_user_name"), std::nullopt);
    set("cached_user_name", QStringLiteral("Ayesha Khan"));
    set("cached_user_email", QString());
    set("cached_user_pic", QStringLiteral("https://h/o/a%2Fb.png?alt=media&token=t, x"));
    EXPECT_EQ(get("cached_user_name"), QStringLiteral("Ayesha Khan"));
    // An empty text is a value, not a missing key.
    EXPECT_EQ(get("cached_user_email"), QString());
    // The value holds percent escapes, query separators, a comma and a space, and must read back
    // unchanged.
    EXPECT_EQ(get("cached_user_pic"), QStringLiteral("https://h/o/a%2Fb.png?alt=media&token=t, x"));

    QCoro::waitFor(prefs.remove("cached_user_name"));
    EXPECT_EQ(get("cached_user_name"), std::nullopt);
    EXPECT_EQ(get("cached_user_email"), QString());

    QCoro::waitFor(prefs.clear());
    EXPECT_EQ(get("cached_user_email"), std::nullopt);
    EXPECT_EQ(get("cached_user_pic"), std::nullopt);
    // Removing a key that was never set must complete without throwing.
    QCoro::waitFor(prefs.remove("never_set"));
}

TEST_F(PreferencesTest, StoredInTheInstallationAndReadAgainAfterReopening)
{
    set("key/with/slashes", QStringLiteral("اردو متن"));
    // Slashes in the key and non-Latin text in the value must survive the round trip through the
    // file.
    EXPECT_TRUE(QFile::exists(QDir(config().installDir).filePath("preferences.ini")));

    // Another installation sees nothing of it; the first one still has it.
    const AppConfig first = config();
    setConfig(AppConfig::forDataRoot(dataRoot() + "/other"));
    EXPECT_EQ(get("key/with/slashes"), std::nullopt);
    setConfig(first);
    EXPECT_EQ(get("key/with/slashes"), QStringLiteral("اردو متن"));
}

TEST_F(PreferencesTest, AFailedWriteIsReported)
{
    AppConfig c = config();
    // installDir points at an existing regular file, so nothing can be written beneath it. Both
    // setString and clear are expected to throw.
    c.installDir = dataRoot() + "/a-file";
    QFile f(c.installDir);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    setConfig(c);
    EXPECT_TRUE(fails(prefs.setString("k", "v")));
    EXPECT_TRUE(fails(prefs.clear()));
}
