/*
 * Turns the text that names a record store into a StoreTarget. FindStorePlace picks the text, from
 * the option first and the ini value second, and hands it to ParseStoreTarget, which sends a URL
 * through ParseUrl and takes other text as a file path. A refusal travels back up as nullopt with
 * the reason in error. Nothing here opens a file or a connection.
 */
#include "records/StoreTarget.h"

#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

#include "devicemap/DriversIni.h"
#include "records/RecordTexts.h"

namespace records {

namespace {

// Only the scheme and its colon decide, so a malformed URL still goes to ParseUrl and is refused
// there, not taken as a file name.
bool IsUrl(const QString& text) {
  return text.startsWith(QStringLiteral("postgresql:"), Qt::CaseInsensitive) ||
         text.startsWith(QStringLiteral("postgres:"), Qt::CaseInsensitive);
}

std::optional<StoreTarget> ParseUrl(const QString& text, QString& error) {
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) {
    // QUrl's own text quotes the whole URL, a password in it among it.
    error = texts::records::kBadUrl.arg(QStringLiteral("URL"));
    return std::nullopt;
  }
  StoreTarget t;
  t.kind = StoreTarget::Kind::kPostgres;
  const QUrlQuery query(url);
  // The colon test also catches "user:@host", where the password is present but empty.
  if (!url.password().isEmpty() || url.userInfo().contains(u':') ||
      query.hasQueryItem(QStringLiteral("password"))) {
    error = texts::records::kPasswordInUrl;
    return std::nullopt;
  }
  t.host = url.host(QUrl::FullyDecoded);
  t.port = url.port(-1);
  t.user = url.userName(QUrl::FullyDecoded);
  // The path keeps its leading slash: "/runs" gives "runs", and no path gives an empty name.
  t.database = url.path(QUrl::FullyDecoded).mid(1);
  for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
    if (key == QStringLiteral("host")) {
      t.host = value;
    } else if (key == QStringLiteral("port")) {
      bool ok = false;
      t.port = value.toInt(&ok);
      if (!ok || t.port <= 0 || t.port > 65535) {
        error = texts::records::kBadUrl.arg(QStringLiteral("port=") + value);
        return std::nullopt;
      }
    } else if (key == QStringLiteral("user")) {
      t.user = value;
    } else if (key == QStringLiteral("dbname")) {
      t.database = value;
    } else if (key == QStringLiteral("service")) {
      t.service = value;
    } else if (key == QStringLiteral("sslmode")) {
      t.sslmode = value;
    } else {
      error = texts::records::kUnknownUrlOption.arg(key);
      return std::nullopt;
    }
  }
  // A service can name the database itself, so only a URL with neither is refused.
  if (t.database.isEmpty() && t.service.isEmpty()) {
    error = texts::records::kNoDatabase;
    return std::nullopt;
  }
  return t;
}

}  // namespace

QString StoreTarget::Describe() const {
  if (!IsPostgres()) return file;
  QString text = QStringLiteral("postgresql://");
  if (!user.isEmpty()) text += user + u'@';
  if (!host.startsWith(u'/')) text += host;
  if (port > 0) text += u':' + QString::number(port);
  text += u'/' + database;
  if (host.startsWith(u'/')) text += QStringLiteral("?host=") + host;
  if (!service.isEmpty())
    text += (host.startsWith(u'/') ? u'&' : u'?') + QStringLiteral("service=") + service;
  return text;
}

StoreTarget SqliteFile(const QString& file) {
  StoreTarget t;
  t.file = file;
  return t;
}

std::optional<StoreTarget> ParseStoreTarget(const QString& text, QString& error) {
  if (text.isEmpty()) {
    error = texts::records::kEmptyDb;
    return std::nullopt;
  }
  return IsUrl(text) ? ParseUrl(text, error) : SqliteFile(text);
}

QString DefaultStoreFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/qr360/records.sqlite");
}

std::optional<StorePlace> FindStorePlace(const QString& dbOption, const QString& driversIni,
                                         QString& error) {
  const std::string ini = driversIni.toStdString();
  // A missing key and an empty value both come back as an empty text, so either one leads to the
  // default file.
  const auto iniValue = [&](const char* key) -> QString {
    if (driversIni.isEmpty()) return {};
    return QString::fromStdString(devicemap::IniValue(ini, "records", key).value_or(""));
  };
  StorePlace place;
  const QString db = dbOption.isEmpty() ? iniValue("db") : dbOption;
  if (db.isEmpty()) {
    place.target = SqliteFile(DefaultStoreFile());
  } else {
    const auto target = ParseStoreTarget(db, error);
    if (!target) {
      // The prefix tells the user that the bad value stands in the ini, not on the command line.
      if (dbOption.isEmpty()) error = driversIni + QStringLiteral(" [records] db: ") + error;
      return std::nullopt;
    }
    place.target = *target;
  }
  // The local file is filled in whatever the target is, and is taken as a path without a check for
  // a URL.
  place.localFile = iniValue("local");
  if (place.localFile.isEmpty()) place.localFile = DefaultStoreFile();
  return place;
}

}  // namespace records
