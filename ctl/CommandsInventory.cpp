// inventory.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "common/RegularFile.h"
#include "common/StatusLine.h"
#include "ctl/Backup.h"
#include "ctl/Commands.h"
#include "ctl/CtlHelpTexts.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/Inventory.h"
#include "ctl/ScanCommand.h"
#include "session/CsvDialect.h"

namespace {

using namespace texts::ctl;

// Scans for modules, reads the registers of each one found and reports them as a table, CSV or
// JSON, with a backup file for each if asked. RunScan supplies the modules; Inventory turns each
// into an InventoryLine, which the three output forms then render without touching the module
// again. One module's failure is kept in its line and does not stop the others, and the exit code
// is settled after everything has been printed.
constexpr int kShownHashDigits = 16;

void AddOptions(QCommandLineParser& p) {
  AddScanOptions(p);
  p.addOptions({
      {QStringLiteral("save"), help::kOptInventorySave, QStringLiteral("SLOŽKA")},
      {QStringLiteral("force"), help::kOptInventoryForce},
      {QStringLiteral("csv"), help::kOptInventoryCsv},
      {QStringLiteral("csv-dialect"), help::kOptCsvDialect, QStringLiteral("machine|cs")},
  });
}

// One module of the inventory as it is reported.
struct InventoryLine {
  // Its registers may be used only when its status is 0; each output form tests this first.
  InventoryEntry entry;
  // Never set together with the file below; both stay empty for a module that was read when no
  // backup was asked for.
  QString error;  // the status text of the read that failed, or why the backup was not written
  QString file;   // the backup written
};

// Writes the module's backup into the folder as config save writes one; the reason when not.
std::optional<QString> SaveBackup(const QString& folder, bool force, bool withRate,
                                  const InventoryEntry& e, QString& path) {
  // The path is set before any refusal, so the caller can name the file in its message. A rate of
  // 0 is passed when the address alone tells the modules apart.
  path = QDir(folder).filePath(
      InventoryBackupName(e.found.address, withRate ? e.found.baud : uint32_t{0}));
  if (!force && QFileInfo::exists(path)) return kInventoryFileExists;
  const Backup b{ModuleName(e.found.ident),
                 ModuleVersion(e.found.ident),
                 QDateTime::currentDateTime(),
                 e.registers,
                 {}};
  return WriteBackupFile(path, b);
}

// The order must match both column headings, English and Czech. A module that was not read keeps
// its place with empty fields, so the columns do not shift.
QStringList CsvFields(const InventoryLine& l) {
  const InventoryEntry& e = l.entry;
  const bool read = e.status == 0;
  return {QString::number(e.found.address),
          QString::number(e.found.baud),
          ModuleName(e.found.ident),
          ModuleVersion(e.found.ident),
          read ? ConfigurationInShort(e.registers) : QString(),
          read ? RegisterHash(e.registers) : QString(),
          l.file,
          l.error};
}

QJsonObject Json(const InventoryLine& l) {
  const InventoryEntry& e = l.entry;
  QJsonObject o{{"address", e.found.address},
                {"baud", static_cast<qint64>(e.found.baud)},
                {"module", ModuleName(e.found.ident)},
                {"version", ModuleVersion(e.found.ident)}};
  // Unlike CSV, JSON leaves out what is not known instead of giving it empty.
  if (e.status == 0) {
    o.insert("configuration", ConfigurationInShort(e.registers));
    o.insert("sha256", RegisterHash(e.registers));
  }
  if (!l.file.isEmpty()) o.insert("file", l.file);
  if (!l.error.isEmpty()) o.insert("error", l.error);
  return o;
}

QString TableLine(const InventoryLine& l) {
  const InventoryEntry& e = l.entry;
  // The address and rate are aligned right, the identification left in 16 places. It is filled in
  // last, so a percent sign in it cannot be taken for a place still to be filled.
  QString line =
      kInventoryLine.arg(e.found.address, 3).arg(e.found.baud, 6).arg(Visible(e.found.ident), -16);
  if (e.status == 0)
    line += RegisterHash(e.registers).left(kShownHashDigits) + QStringLiteral("  ") +
            ConfigurationInShort(e.registers);
  // The gap is added only after a configuration; after a failed read the error directly follows
  // the identification.
  if (!l.error.isEmpty()) line += (e.status == 0 ? QStringLiteral("  ") : QString()) + l.error;
  return line;
}

int Inventory(CommandContext& c) {
  const auto dialect = CsvDialectNamed(c.parser.value("csv-dialect"));
  if (!dialect) {
    c.err << kBadDialect.arg(c.parser.value("csv-dialect")) << Qt::endl;
    return exitcode::kUsage;
  }
  const QString folder = c.parser.value("save");
  // The folder is made where it is missing, as a backup's place should be.
  if (c.parser.isSet("save") && !QDir().mkpath(folder)) {
    c.err << kCannotWrite << PathWithReason(folder, kInventoryNoFolder) << Qt::endl;
    return exitcode::kUsage;
  }
  // When both are given, JSON wins over CSV, here and in the output below.
  const bool plain = !c.json && !c.parser.isSet("csv");
  Session session(c.settings, c.retries);
  int exitCode = 0;
  const auto scan = RunScan(c, session, plain, false, exitCode);
  if (!scan) return exitCode;
  const uint8_t kind = session.Data().InterfaceKind;

  std::vector<InventoryLine> lines;
  uint8_t firstFailure = 0;
  bool unsaved = false;
  for (const ScanFound& f : scan->found) {
    InventoryLine l{
        ReadInventoryEntry(kind, session.Handle(), session.Target().retries, f), {}, {}};
    // Only the first failed status is kept for the exit code, while each line has its own text. A
    // module that was not read gets no backup.
    if (l.entry.status != 0) {
      l.error = StatusLine(kind, l.entry.status).mid(1);
      if (!firstFailure) firstFailure = l.entry.status;
    } else if (c.parser.isSet("save")) {
      QString path;
      // Counts over the whole scan, not just the modules handled so far, so the first of two
      // namesakes gets its rate as well: address 3 found at 9600 and 19200 gives two names with
      // rates, address 5 found once a name made with 0.
      const bool sameAddressTwice =
          std::count_if(scan->found.begin(), scan->found.end(),
                        [&](const ScanFound& other) { return other.address == f.address; }) > 1;
      if (const auto refusal =
              SaveBackup(folder, c.parser.isSet("force"), sameAddressTwice, l.entry, path)) {
        l.error = kCannotWrite + PathWithReason(path, *refusal);
        unsaved = true;
      } else {
        l.file = path;
      }
    }
    lines.push_back(l);
  }

  if (c.json) {
    QJsonArray a;
    for (const InventoryLine& l : lines) a.append(Json(l));
    PrintJson(c, QJsonDocument(a));
  } else if (c.parser.isSet("csv")) {
    c.out << CsvLine(*dialect, dialect->czech ? kInventoryCsvColumnsCzech : kInventoryCsvColumns)
          << Qt::endl;
    for (const InventoryLine& l : lines) c.out << CsvLine(*dialect, CsvFields(l)) << Qt::endl;
  } else if (!lines.empty()) {
    c.out << kInventoryHeader << Qt::endl;
    for (const InventoryLine& l : lines) c.out << TableLine(l) << Qt::endl;
  }
  // The scan's own result goes first, then the first failed read, then a backup not written; a
  // lower one is hidden by a higher one.
  if (const int code = ScanExitCode(c, kind, *scan)) return code;
  if (firstFailure) return ReportStatus(c, session, firstFailure);
  return unsaved ? exitcode::kUsage : exitcode::kOk;
}

}  // namespace

std::vector<Command> InventoryCommands() {
  return {{{"inventory"}, help::kInventory, {}, AddOptions, Inventory}};
}
