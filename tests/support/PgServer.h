// A PostgreSQL server of the tests' own: initdb and pg_ctl from Debian's
// binaries into a temporary folder, listening only on a socket in that
// folder, run as `nobody` when the tests run as root (the server refuses
// root), stopped and removed at the end. Its superuser is "qr360", trusted.
#pragma once

#include <QString>
#include <QTemporaryDir>

class PgServer {
 public:
  PgServer();
  ~PgServer();
  PgServer(const PgServer&) = delete;
  PgServer& operator=(const PgServer&) = delete;

  // The folder of initdb and pg_ctl (the newest version installed); empty when
  // PostgreSQL is not installed.
  static QString BinFolder();

  // Makes the cluster on the first call, then starts the server and waits until
  // it takes connections. False with the reason in Error().
  bool Start();
  bool Stop();
  QString Error() const { return error_; }

  // A new empty database; its URL for --db (postgresql:///NAME?host=SOCKETS).
  QString CreateDatabase();
  QString Sockets() const { return dir_.path(); }

 private:
  bool Run(const QString& tool, const QStringList& args);

  QTemporaryDir dir_;
  bool made_ = false;
  bool running_ = false;
  int databases_ = 0;
  QString error_;
};
