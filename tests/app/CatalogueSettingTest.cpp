#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/CatalogueSetting.h"
#include "app/StartupMessages.h"
#include "catalog/ConnectionString.h"

namespace vt {
namespace {

using Problem = CatalogueSetting::Problem;

TEST(CatalogueSetting, TheSettingsFileNamesAServerWithoutPasswordOrElseTheFileIsOpened) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString settingsFile = folder.path() + QStringLiteral("/vellumtrove.conf");
    const QString theFile = buildConnectionString(folder.path());
    const auto settingWith = [&](const QByteArray& text) {
        QFile file(settingsFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        return readCatalogueSetting(folder.path());
    };

    const CatalogueSetting absent = readCatalogueSetting(folder.path());
    EXPECT_EQ(absent.problem, Problem::None);
    EXPECT_EQ(absent.connectionString, theFile);
    EXPECT_EQ(absent.settingsFile, settingsFile);

    for (const QByteArray& saysNothing :
         {QByteArray(""), QByteArray("\n   \n"), QByteArray("# catalog=postgresql://old/db\n"),
          QByteArray("catalog =   \r\n")}) {
        const CatalogueSetting setting = settingWith(saysNothing);
        EXPECT_EQ(setting.problem, Problem::None) << saysNothing.constData();
        EXPECT_EQ(setting.connectionString, theFile) << saysNothing.constData();
    }

    const CatalogueSetting server = settingWith(
        "# the shared catalogue\r\n\n  catalog = postgresql://db.example/vellumtrove?sslmode=require \r\n");
    EXPECT_EQ(server.problem, Problem::None);
    EXPECT_EQ(server.connectionString, QStringLiteral("postgresql://db.example/vellumtrove?sslmode=require"));
    EXPECT_TRUE(server.onServer());
    EXPECT_EQ(settingWith("catalog=postgresql:///?service=vellumtrove\n").connectionString,
              QStringLiteral("postgresql:///?service=vellumtrove"));

    // A password never stays in a file others may read, nor shows in the message that refuses it.
    for (const QByteArray& withPassword :
         {QByteArray("catalog=postgresql://ali:S3cretPw@db.example/vellumtrove\n"),
          QByteArray("catalog=postgresql://db.example/vellumtrove?user=ali&password=S3cretPw\n"),
          QByteArray("catalog=postgresql://ali:S3cretPw@db.example/vt?host=/unreadable&&&=\n")}) {
        const CatalogueSetting setting = settingWith(withPassword);
        EXPECT_EQ(setting.problem, Problem::HoldsPassword) << withPassword.constData();
        EXPECT_TRUE(setting.connectionString.isEmpty());
        const QString message = catalogueSettingMessage(setting);
        EXPECT_FALSE(message.contains(QStringLiteral("S3cretPw"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("~/.pgpass"))) << message.toStdString();
        EXPECT_TRUE(message.contains(settingsFile));
    }

    // Settings that cannot be trusted open nothing, rather than the file in place of the shared catalogue.
    const CatalogueSetting faulty =
        settingWith("# shared\ncatalog=postgresql://db.example/vt\npostgresql://x\n");
    EXPECT_EQ(faulty.problem, Problem::FaultyLine);
    EXPECT_EQ(faulty.line, 3);
    EXPECT_TRUE(faulty.connectionString.isEmpty());
    EXPECT_TRUE(catalogueSettingMessage(faulty).contains(QStringLiteral("سطر 3 ")));
    EXPECT_EQ(settingWith("catalog=postgresql://a/vt\ncatalog=postgresql://b/vt\n").problem,
              Problem::FaultyLine);
    const CatalogueSetting unknown = settingWith("Catalog=postgresql://db.example/vt\n");
    EXPECT_EQ(unknown.problem, Problem::UnknownKey);
    EXPECT_TRUE(catalogueSettingMessage(unknown).contains(QStringLiteral("Catalog")));
    EXPECT_EQ(settingWith("catalog=/srv/share/Mydb.mdb\n").problem, Problem::NotAServer);
    EXPECT_EQ(settingWith("catalog=host=db.example dbname=vt\n").problem, Problem::NotAServer);
}

}  // namespace
}  // namespace vt
