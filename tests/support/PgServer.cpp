/*
 * Runs a throwaway PostgreSQL cluster by calling its command line tools and hands out fresh
 * databases on it. Start makes the cluster once and starts the server, CreateDatabase then
 * connects through the socket folder, and the destructor stops what still runs. Failures leave
 * their text in error_, which is not cleared again, so Start refuses after any earlier failure.
 */
#include "tests/support/PgServer.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

constexpr int kToolTimeoutMs = 60000;

}  // namespace

PgServer::PgServer() : dir_(QDir::tempPath() + QStringLiteral("/qr360-pg-XXXXXX")) {
  // The server runs as nobody under root: the folder must be its own.
  if (geteuid() == 0) {
    if (const passwd* pw = getpwnam("nobody"))
      if (chown(dir_.path().toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0)
        error_ = QStringLiteral("chown failed");
  }
}

// The server must stop here, because dir_ is destroyed after this body and takes the cluster's
// files with it.
PgServer::~PgServer() {
  if (running_) Stop();
}

QString PgServer::BinFolder() {
  QDir root(QStringLiteral("/usr/lib/postgresql"));
  QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Compared as numbers, newest first: as text, "9" would come before "16". A name that is not a
  // number counts as 0 and goes last.
  std::sort(versions.begin(), versions.end(),
            [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
  for (const QString& v : versions) {
    const QString bin = root.filePath(v + QStringLiteral("/bin"));
    if (QFile::exists(bin + QStringLiteral("/initdb")) &&
        QFile::exists(bin + QStringLiteral("/pg_ctl")))
      return bin;
  }
  return {};
}

bool PgServer::Run(const QString& tool, const QStringList& args) {
  QProcess p;
  // The child may run as nobody, who might not be able to enter the tests' own current folder.
  p.setWorkingDirectory(dir_.path());
  p.setProcessChannelMode(QProcess::MergedChannels);
  const QString program = BinFolder() + u'/' + tool;
  if (geteuid() == 0) {
    p.start(QStringLiteral("runuser"), QStringList{"-u", "nobody", "--", program} + args);
  } else {
    p.start(program, args);
  }
  // Catches a tool that could not be started, one that took over 60 seconds, a crash and a nonzero
  // exit code.
  if (!p.waitForFinished(kToolTimeoutMs) || p.exitStatus() != QProcess::NormalExit ||
      p.exitCode() != 0) {
    error_ = tool + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) + p.errorString();
    return false;
  }
  return true;
}

bool PgServer::Start() {
  if (!error_.isEmpty()) return false;
  if (BinFolder().isEmpty()) {
    error_ = QStringLiteral("PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)");
    return false;
  }
  const QString data = dir_.filePath(QStringLiteral("data"));
  // Set only after initdb succeeded, so a Start after Stop reuses the cluster and its databases.
  if (!made_) {
    if (!Run(QStringLiteral("initdb"),
             {"-D", data, "-U", "qr360", "--auth=trust", "-E", "UTF8", "--locale=C", "--no-sync"}))
      return false;
    made_ = true;
  }
  // Only the socket in the folder; durability is not what these tests are about.
  const QString options = QStringLiteral(
                              "-k %1 -c listen_addresses='' -c fsync=off -c synchronous_commit=off "
                              "-c full_page_writes=off")
                              .arg(dir_.path());
  // With -w the call returns only once the server is ready; -l sends the server's output to a file
  // instead of the pipe Run reads.
  if (!Run(QStringLiteral("pg_ctl"), {"-D", data, "-l", dir_.filePath(QStringLiteral("log")), "-w",
                                      "-t", "60", "-o", options, "start"}))
    return false;
  running_ = true;
  return true;
}

bool PgServer::Stop() {
  // Cleared before the attempt, so the destructor does not try again after a failed stop.
  running_ = false;
  return Run(QStringLiteral("pg_ctl"),
             {"-D", dir_.filePath(QStringLiteral("data")), "-m", "fast", "-w", "-t", "60", "stop"});
}

QString PgServer::CreateDatabase() {
  const QString name = QStringLiteral("records%1").arg(++databases_);
  const QString connection = QStringLiteral("pg-server-admin");
  bool made = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(dir_.path());
    db.setUserName(QStringLiteral("qr360"));
    db.setDatabaseName(QStringLiteral("postgres"));
    if (db.open()) {
      QSqlQuery q(db);
      made = q.exec(QStringLiteral("CREATE DATABASE ") + name);
      if (!made) error_ = q.lastError().text();
    } else {
      error_ = db.lastError().text();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(connection);
  if (!made) return {};
  return QStringLiteral("postgresql:///%1?host=%2&user=qr360").arg(name, dir_.path());
}
