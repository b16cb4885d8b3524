// Where the record store is: --db, drivers.ini's [records], the user's data folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "records/StoreTarget.h"

namespace {

using records::StoreTarget;

// Each value is parsed alone and compared field by field. A host in the query stands in for an
// empty one before the path, and percent escapes are decoded: z%C3%A1znamy gives záznamy and
// %2Ftmp%2Fpg gives /tmp/pg.
TEST(StoreTargetTest, ValuesName) {
  struct Case {
    QString text;
    bool postgres;
    QString host, user, database;
    // -1 where the value gives no port.
    int port;
  } cases[] = {
      {"/var/lib/qr360/line.sqlite", false, "", "", "", -1},
      {"postgresql://db.line.local/records", true, "db.line.local", "", "records", -1},
      {"postgresql://kontrola@10.0.0.5:5433/records", true, "10.0.0.5", "kontrola", "records",
       5433},
      {"postgres:///records?host=/run/postgresql&port=5444", true, "/run/postgresql", "", "records",
       5444},
      {"postgresql:///z%C3%A1znamy?host=%2Ftmp%2Fpg&user=qr360", true, "/tmp/pg", "qr360",
       "záznamy", -1},
  };
  for (const Case& c : cases) {
    QString error;
    const auto t = records::ParseStoreTarget(c.text, error);
    // Ends the test on a refusal, since t is dereferenced below.
    ASSERT_TRUE(t) << c.text.toStdString() << ": " << error.toStdString();
    EXPECT_EQ(t->IsPostgres(), c.postgres) << c.text.toStdString();
    // A plain path must come back unchanged as the file; its row leaves the host column empty.
    EXPECT_EQ(t->IsPostgres() ? t->host : t->file, c.postgres ? c.host : c.text);
    EXPECT_EQ(t->user, c.user);
    EXPECT_EQ(t->database, c.database);
    EXPECT_EQ(t->port, c.port);
  }
}

TEST(StoreTargetTest, RefusedValuesSayWhy) {
  struct Case {
    QString text;
    QString why;  // a part of the message
  } cases[] = {
      {"postgresql://kontrola:tajne@db/records", "~/.pgpass"},
      {"postgresql://db/records?password=tajne", "PGPASSWORD"},
      {"postgresql://db/records?application_name=x", "application_name"},
      {"postgresql://db/", "neuvádí databázi"},
      {"postgresql://db/records?port=0", "port=0"},
      {"postgresql://kontrola:tajne@db:x/records", "Neplatná adresa"},
      {"", "Prázdné"},
  };
  for (const Case& c : cases) {
    QString error;
    EXPECT_FALSE(records::ParseStoreTarget(c.text, error)) << c.text.toStdString();
    EXPECT_TRUE(error.contains(c.why)) << error.toStdString();
    // Checked on every row, so a message about a malformed address such as db:x may not quote the
    // password before the @ either.
    EXPECT_FALSE(error.contains(QStringLiteral("tajne"))) << "the password is never shown";
  }
}

TEST(StoreTargetTest, PlaceFromOptionThenDriversIniThenDataFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Set before the first lookup, because the default path expected below lies under this folder.
  qputenv("XDG_DATA_HOME", dir.path().toUtf8());
  const QString ini = dir.filePath("drivers.ini");
  // Never created: a missing ini file counts as one without [records].
  const QString plain = dir.filePath("plain.ini");
  QFile f(ini);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "[ZKD380]\ndevice=/dev/ttyS0\n[records]\ndb = "
      "postgresql://db/line\nlocal=/srv/local.sqlite\n");
  // Flushes the buffered text, which FindStorePlace reads through the file's name.
  f.close();
  const QString byDefault = dir.path() + "/qr360/records.sqlite";
  struct Case {
    QString option, ini;
    QString store;  // a file or a database
    // Chosen apart from the store: in the third row the option replaces db, yet local still comes
    // from the ini file.
    QString local;
  } cases[] = {
      {"", plain, byDefault, byDefault},
      {"", ini, "line", "/srv/local.sqlite"},
      {"/tmp/given.sqlite", ini, "/tmp/given.sqlite", "/srv/local.sqlite"},
      {"postgresql://db/other", plain, "other", byDefault},
  };
  for (const Case& c : cases) {
    QString error;
    const auto place = records::FindStorePlace(c.option, c.ini, error);
    ASSERT_TRUE(place) << error.toStdString();
    EXPECT_EQ(place->target.IsPostgres() ? place->target.database : place->target.file, c.store);
    EXPECT_EQ(place->localFile, c.local);
  }
  QString error;
  // A refused option is an error; the valid db in the ini file does not take its place.
  EXPECT_FALSE(records::FindStorePlace("postgresql://u:p@db/x", ini, error));
}

}  // namespace
