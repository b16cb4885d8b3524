// Where the record store is: a SQLite file, or a PostgreSQL database named by
// a URL (postgresql://[user@]host[:port]/dbname, or a socket folder:
// postgresql:///dbname?host=/path). A URL never carries a password: libpq
// reads it itself from ~/.pgpass, PGPASSWORD or a service file.
#pragma once

#include <QString>
#include <optional>

namespace records {

struct StoreTarget {
  enum class Kind { kSqlite, kPostgres };
  Kind kind = Kind::kSqlite;
  QString file;      // SQLite: the file
  QString host;      // PostgreSQL: a host name or a socket folder; empty: libpq's default
  int port = -1;     // -1: libpq's default
  QString user;      // empty: libpq's default (PGUSER, the login name)
  QString database;  // empty with a service
  QString service;   // a service of pg_service.conf
  QString sslmode;

  bool IsPostgres() const { return kind == Kind::kPostgres; }
  // For messages: the file, or the URL as given without any option beyond
  // host, port, user and database.
  QString Describe() const;
};

// The SQLite store in `file`.
StoreTarget SqliteFile(const QString& file);

// A --db value or a [records] db= line: a URL of the scheme postgresql: (or
// postgres:), otherwise a file. nullopt with the reason in error for a URL it
// cannot take (a password in it among them).
std::optional<StoreTarget> ParseStoreTarget(const QString& text, QString& error);

// The station's own file: $XDG_DATA_HOME/qr360/records.sqlite.
QString DefaultStoreFile();

// Where the store is and where a station goes on when its server is away.
struct StorePlace {
  StoreTarget target;
  QString localFile;  // the station's SQLite file
};

// The store of the --db value when given, else of drivers.ini's [records] db=,
// else the default file; the local file of [records] local=, else the default
// file. nullopt with the reason in error for a value it cannot take.
std::optional<StorePlace> FindStorePlace(const QString& dbOption, const QString& driversIni,
                                         QString& error);

}  // namespace records
