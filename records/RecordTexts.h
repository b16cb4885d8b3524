// Texts of the record store: why it cannot be opened, read or written.
#pragma once

#include <QString>

namespace texts::records {
// Where the store is.
inline const QString kEmptyDb = QStringLiteral("Prázdné místo databáze záznamů");
// "%1": what is wrong with the URL.
inline const QString kBadUrl = QStringLiteral("Neplatná adresa databáze záznamů (%1)");
inline const QString kPasswordInUrl = QStringLiteral(
    "Heslo do adresy databáze nepatří (bylo by vidět v seznamu procesů a v historii); "
    "použij ~/.pgpass, proměnnou PGPASSWORD nebo soubor služeb pg_service.conf");
// "%1": the option's name.
inline const QString kUnknownUrlOption = QStringLiteral(
    "Neznámá volba adresy databáze: %1 (platné: host, port, user, dbname, service, sslmode)");
inline const QString kNoDatabase = QStringLiteral("Adresa databáze záznamů neuvádí databázi");

// Opening, reading and writing. "%1": the store as Describe() gives it, "%2": the database's
// own text.
inline const QString kCannotOpen = QStringLiteral("Databázi záznamů %1 nelze otevřít: %2");
inline const QString kNoDriver =
    QStringLiteral("Chybí ovladač Qt SQL %1 (balíček libqt6sql6-sqlite nebo libqt6sql6-psql)");
inline const QString kCannotFolder = QStringLiteral("Složku %1 nelze vytvořit");
inline const QString kNewerSchema = QStringLiteral(
    "Databázi záznamů %1 zapsal novější program (verze schématu %2, tento zná nejvýš %3)");
inline const QString kMigrationFailed =
    QStringLiteral("Schéma databáze záznamů %1 nelze převést na verzi %2: %3");
inline const QString kStatementFailed = QStringLiteral("Databáze záznamů %1: %2");
inline const QString kNoSuchRun = QStringLiteral("Záznam %1 v databázi není");
inline const QString kRunEnded = QStringLiteral("Záznam %1 je uzavřen a nelze jej měnit");
inline const QString kRunExists = QStringLiteral("Záznam %1 už v databázi je");
inline const QString kNoRunBegun = QStringLiteral("Žádný záznam nebyl začat");
inline const QString kOtherRun = QStringLiteral("Záznam %1 není ten, který se právě zapisuje");

// A station without its server. "%1": the server, "%2": the local file.
inline const QString kGoingLocal = QStringLiteral(
    "Server záznamů %1 není dostupný; záznam se ukládá do %2 (qr360ctl records sync jej "
    "odešle)");
inline const QString kSyncNeedsServer = QStringLiteral(
    "Synchronizace potřebuje databázi PostgreSQL (--db postgresql://… nebo "
    "[records] db= v drivers.ini)");
}  // namespace texts::records
