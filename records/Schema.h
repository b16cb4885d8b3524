// The store's schema, one for SQLite and PostgreSQL, as numbered migrations
// applied in order on open; the table schema_version lists those applied.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace records {

enum class Dialect { kSqlite, kPostgres };

// The newest version this program knows.
int LatestSchemaVersion();

// The statements of migration `version` (1 ... LatestSchemaVersion()).
QStringList MigrationStatements(Dialect dialect, int version);

// Brings the database up to `upTo` (the newest by default) in one transaction,
// one opener at a time. False with the reason in error, also for a database
// of a newer version than this program knows.
bool Migrate(QSqlDatabase& db, Dialect dialect, const QString& name, QString& error,
             int upTo = LatestSchemaVersion());

// The version applied; -1 when it cannot be read.
int SchemaVersion(QSqlDatabase& db);

}  // namespace records
