// Texts of qr360ctl records: help, headings and messages.
#pragma once

#include <QString>
#include <QStringList>

namespace texts::ctl::records {
// Help.
inline const QString kList = QStringLiteral(
    "Vypíše záznamy oživení modulů, nejstarší první. Bez --db databáze z [records] db= v "
    "drivers.ini, jinak ~/.local/share/qr360/records.sqlite.");
// Help of the single-record view; unlike the list it promises every step and measurement.
inline const QString kShow = QStringLiteral("Vypíše jeden záznam se všemi kroky a měřeními.");
// Without brackets, so the argument is required; kReportArguments has them because --since can
// take its place.
inline const QString kShowArguments = QStringLiteral("UUID");
// Sends the user to list for the filters, so both commands have to offer the same ones.
inline const QString kExport =
    QStringLiteral("Vypíše záznamy celé, jeden objekt JSON na řádek (filtry jako list).");
// Promises that a record already on the server is not added again, so a repeated sync must stay
// without effect on it.
inline const QString kSync = QStringLiteral(
    "Odešle na server PostgreSQL záznamy, které stanoviště uložilo do svého souboru, když byl "
    "server nedostupný. Záznam, který server už má, se nepřidá podruhé.");
// Two pages under one command: a UUID gives the test report of one module, --since the summary of
// a shift. kReportNeedsRunOrSince is the message for neither.
inline const QString kReport = QStringLiteral(
    "Zapíše stránku HTML: s UUID protokol o zkoušce jednoho modulu (vejde se na list A4), s "
    "--since souhrn směny (počty podle výsledku a stanoviště, neúspěšné běhy, rozdělení "
    "měření --measurement vůči jeho mezím).");
inline const QString kReportArguments = QStringLiteral("[UUID]");
// Concerns the summary only, as it names the measurement whose distribution is drawn.
inline const QString kOptMeasurement =
    QStringLiteral("Měření, jehož rozdělení souhrn kreslí (např. ain0).");
inline const QString kOptHtml = QStringLiteral("Soubor stránky HTML, který se zapíše.");
// Two forms: an SQLite file or a PostgreSQL address. With a socket folder the server part stays
// empty, hence three slashes and host=. The text tells users to keep the password out of the
// address and names the places for it.
inline const QString kOptDb = QStringLiteral(
    "Databáze záznamů: soubor SQLite, nebo postgresql://[uživatel@]server[:port]/databáze "
    "(složka soketu: postgresql:///databáze?host=/složka). Heslo ne: ~/.pgpass, PGPASSWORD "
    "nebo soubor služeb.");
inline const QString kOptSerial = QStringLiteral("Jen modul tohoto sériového čísla.");
inline const QString kOptStation = QStringLiteral("Jen toto stanoviště.");
// The start is inclusive and a time without a zone is local.
inline const QString kOptSince = QStringLiteral(
    "Jen záznamy začaté v tento čas nebo později: datum nebo datum a čas ISO 8601 "
    "(2024-05-06, 2024-05-06T14:00; bez zóny místní čas).");
// The end is exclusive for a time but covers the whole day for a bare date: --since 2024-05-06
// --until 2024-05-06 means that one day.
inline const QString kOptUntil =
    QStringLiteral("Jen záznamy začaté před tímto časem; samotné datum platí včetně toho dne.");
// The same five words stand in kBadOutcome; a change to the outcomes has to reach both texts.
inline const QString kOptOutcome =
    QStringLiteral("Jen tento výsledek: PASS, FAIL, ERROR, ABORTED nebo UNFINISHED (nedokončené).");
inline const QString kOptCsv = QStringLiteral("Výstup CSV místo tabulky.");

// Messages. "%1": the value given.
inline const QString kBadTime = QStringLiteral(
    "Neplatný čas %1; platí datum nebo datum a čas ISO 8601 (2024-05-06, 2024-05-06T14:00:00, "
    "2024-05-06T12:00:00Z)");
inline const QString kBadOutcome =
    QStringLiteral("Neznámý výsledek %1; platné: PASS, FAIL, ERROR, ABORTED, UNFINISHED");
// For a UUID given but malformed; kNoUuid is for none given and so has no placeholder.
inline const QString kBadUuid = QStringLiteral("Neplatné UUID záznamu: %1");
inline const QString kNoUuid = QStringLiteral("Chybí UUID záznamu");
// The two output forms exclude each other.
inline const QString kCsvAndJson = QStringLiteral("--csv a --json nejdou spolu");
inline const QString kNoStoreFile = QStringLiteral("Soubor databáze záznamů %1 neexistuje");
inline const QString kNoHtml = QStringLiteral("Chybí --html SOUBOR: kam zapsat stránku");
inline const QString kReportNeedsRunOrSince =
    QStringLiteral("Chybí UUID záznamu (protokol) nebo --since ČAS (souhrn směny)");
// "%1": "PATH (reason)".
inline const QString kReportNotWritten = QStringLiteral("Stránku nelze zapsat: %1");
// Before a commission, the runs kept at the station that went to the server.
inline const QString kSentFirst =
    QStringLiteral("Odesláno na server záznamů uložených na stanovišti: %1");
// With the count after the colon, the wording fits any number without a Czech plural form.
inline const QString kSent = QStringLiteral("Odesláno záznamů: %1");

// Headings and values.
inline const QString kUnfinished = QStringLiteral("nedokončen");
// Six headings for the table; the end, the module and the plan appear only in the CSV columns.
inline const QStringList kListColumns = {
    QStringLiteral("UUID"),     QStringLiteral("Sériové číslo"), QStringLiteral("Stanoviště"),
    QStringLiteral("Operátor"), QStringLiteral("Začátek"),       QStringLiteral("Výsledek")};
// Nine names that match kCsvColumnsCzech position by position; add, remove or move a column in
// both lists, and in the values written under them.
inline const QStringList kCsvColumns = {
    QStringLiteral("id"),       QStringLiteral("serial"),  QStringLiteral("station"),
    QStringLiteral("operator"), QStringLiteral("started"), QStringLiteral("ended"),
    QStringLiteral("outcome"),  QStringLiteral("module"),  QStringLiteral("plan")};
inline const QStringList kCsvColumnsCzech = {
    QStringLiteral("UUID"),     QStringLiteral("sériové číslo"), QStringLiteral("stanoviště"),
    QStringLiteral("operátor"), QStringLiteral("začátek"),       QStringLiteral("konec"),
    QStringLiteral("výsledek"), QStringLiteral("modul"),         QStringLiteral("plán")};
inline const QString kRun = QStringLiteral("Záznam %1");
// Labels ending in a colon and a space are meant to have the value appended; they hold no
// placeholder for arg().
inline const QString kSerial = QStringLiteral("Sériové číslo: ");
inline const QString kOperator = QStringLiteral("Operátor: ");
inline const QString kStation = QStringLiteral("Stanoviště: ");
// A plan name containing "%1" would be hit by a second chained arg() call; the form arg(name,
// hash) fills both places at once.
inline const QString kPlan = QStringLiteral("Plán: %1 (SHA-256 %2)");
inline const QString kProgram = QStringLiteral("Program: qr360ctl ");
// "%1": the module's address, "%2": its rate.
inline const QString kConnection = QStringLiteral("Spojení: adresa %1, %2 Bd");
inline const QString kModule = QStringLiteral("Modul: ");
inline const QString kStarted = QStringLiteral("Začátek: ");
inline const QString kEnded = QStringLiteral("Konec: ");
inline const QString kOutcome = QStringLiteral("Výsledek: ");
// "%1": the step's number from 1 (as commission tells it), "%2": kind, "%3": outcome,
// "%4": exchanges.
inline const QString kStep = QStringLiteral("Krok %1 %2: %3 (výměn: %4)");
// The leading spaces indent this line beneath its step.
inline const QString kStatuses = QStringLiteral("  stavy ovladače: ");
// Takes a word such as kBefore or kAfter, giving "Registry před: ".
inline const QString kRegisters = QStringLiteral("Registry %1: ");
inline const QString kBefore = QStringLiteral("před");
inline const QString kAfter = QStringLiteral("po");
}  // namespace texts::ctl::records
