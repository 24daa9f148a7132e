/*
 * Tests where the program puts its temporary, document and external-storage folders, and how
 * tightly the temporary folder is locked down. Permissions are compared through ownerAndOthers,
 * which keeps only the owner, group and others bits. TearDown deletes the temporary folder and
 * clears the external-storage setting, so each test starts without them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/dirs/directories.h"
#include "support/fixture.h"

using namespace zv;

namespace {
class DirectoriesTest : public zv::test::ZTest {
protected:
    void TearDown() override
    {
        QDir(temporaryDirectory()).removeRecursively();
        setExternalStorageDirectory({});
        ZTest::TearDown();
    }
};
// Read, write and execute for the owner only: the permissions expected on the temporary folder.
const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
QFile::Permissions ownerAndOthers(const QString& path)
{
    // ReadUser/... mirror the owner bits for the owner; compare owner, group and others only.
    return QFileInfo(path).permissions() &
           (kOwnerOnly | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
            QFile::WriteOther | QFile::ExeOther);
}
} // namespace

TEST_F(DirectoriesTest, TemporaryIsPrivatePerInstallationAndStable)
{
    const QString tmp = temporaryDirectory();
    EXPECT_TRUE(QFileInfo(tmp).isDir());
    EXPECT_TRUE(tmp.startsWith(QStandardPaths::writableLocation(QStandardPaths::TempLocation)));
    // Group and others get no access at all.
    EXPECT_EQ(ownerAndOthers(tmp), kOwnerOnly);
    EXPECT_EQ(temporaryDirectory(), tmp);

    // Loosened permissions are tightened again.
    QFile::setPermissions(tmp, kOwnerOnly | QFile::ReadOther | QFile::ExeOther);
    // Asking for the folder again restores owner-only access on the existing folder.
    EXPECT_EQ(temporaryDirectory(), tmp);
    EXPECT_EQ(ownerAndOthers(tmp), kOwnerOnly);

    const AppConfig first = config();
    // A different data root counts as another installation and gets a different temporary folder.
    setConfig(AppConfig::forDataRoot(dataRoot() + "/second"));
    const QString other = temporaryDirectory();
    EXPECT_NE(other, tmp);
    QDir(other).removeRecursively();
    setConfig(first);
}

TEST_F(DirectoriesTest, ALinkInPlaceOfTheTemporaryFolderIsNotFollowed)
{
    const QString tmp = temporaryDirectory();
    ASSERT_TRUE(QDir(tmp).removeRecursively());
    const QString elsewhere = dataRoot() + "/elsewhere";
    QDir().mkpath(elsewhere);
    // The temporary folder is replaced by a link that points at another folder.
    ASSERT_TRUE(QFile::link(elsewhere, tmp));
    const QString used = temporaryDirectory();
    QFile::remove(tmp);
    // The link is not used; instead a fresh owner-only folder under the install folder is
    // returned.
    EXPECT_NE(used, tmp);
    EXPECT_TRUE(used.startsWith(config().installDir));
    EXPECT_EQ(ownerAndOthers(used), kOwnerOnly);
}

TEST_F(DirectoriesTest, DocumentsAndExternalStorage)
{
    const QString docs = applicationDocumentsDirectory();
    EXPECT_TRUE(docs.startsWith(config().installDir));
    EXPECT_TRUE(QFileInfo(docs).isDir());

    const QString downloads = dataRoot() + "/Downloads";
    // Setting the external folder also creates it.
    setExternalStorageDirectory(downloads);
    EXPECT_EQ(externalStorageDirectory(), downloads);
    EXPECT_TRUE(QFileInfo(downloads).isDir());

    // A place that cannot be a folder: no external storage.
    QFile blocker(dataRoot() + "/plain-file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path under a plain file cannot be created, so the external storage directory becomes
    // empty.
    setExternalStorageDirectory(dataRoot() + "/plain-file/Downloads");
    EXPECT_TRUE(externalStorageDirectory().isEmpty());
}
