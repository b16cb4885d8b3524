// watch.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>

#include "common/IntegerText.h"
#include "common/StatusLine.h"
#include "ctl/Commands.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/Interrupt.h"
#include "ctl/MaskText.h"
#include "ctl/Session.h"
#include "ctl/WatchFormat.h"
#include "driver/ValueEncodings.h"

namespace {

using namespace texts::ctl;

void AddOptions(QCommandLineParser& p) {
  p.addOptions({
      {QStringLiteral("interval"), QStringLiteral("Perioda čtení v ms (500)."),
       QStringLiteral("MS")},
      {QStringLiteral("count"), QStringLiteral("Počet čtení."), QStringLiteral("N")},
      {QStringLiteral("once"), QStringLiteral("Jedno čtení.")},
      {QStringLiteral("csv"), QStringLiteral("Řádky CSV do souboru."), QStringLiteral("SOUBOR")},
  });
}

QJsonObject SampleJson(const QDateTime& time, int64_t elapsedMs, const WatchSample& s,
                       const WatchUnits& u, const QString& errorText) {
  QJsonObject o{{"time", IsoLocalTime(time)}, {"elapsedMs", static_cast<qint64>(elapsedMs)}};
  if (s.status != 0) {
    o.insert("error", errorText);
    return o;
  }
  o.insert("ain0", DecodeDecimal(s.ain[1], s.ain[2], s.ain[3], s.ain[4]));
  o.insert("ain0Unit", u.ain);
  o.insert("temperature",
           DecodeDecimal(s.temperature[1], s.temperature[2], s.temperature[3], s.temperature[4]));
  o.insert("temperatureUnit", u.temperature);
  o.insert("din", MaskText(s.din));
  o.insert("status", MaskText(s.statusRegister));
  return o;
}

int Watch(CommandContext& c) {
  int interval = 500, count = -1;
  if (c.parser.isSet("interval")) {
    const auto v = ParseInteger(c.parser.value("interval"));
    if (!v || *v < 1 || *v > 3600000) {
      c.err << kBadInterval << c.parser.value("interval") << Qt::endl;
      return exitcode::kUsage;
    }
    interval = *v;
  }
  if (c.parser.isSet("count")) {
    const auto v = ParseInteger(c.parser.value("count"));
    if (!v || *v < 1) {
      c.err << kBadCount << c.parser.value("count") << Qt::endl;
      return exitcode::kUsage;
    }
    count = *v;
  }
  if (c.parser.isSet("once")) count = 1;

  QFile csvFile;
  QTextStream csv;
  if (c.parser.isSet("csv")) {
    csvFile.setFileName(c.parser.value("csv"));
    if (!csvFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
      c.err << kCannotWrite << c.parser.value("csv") << Qt::endl;
      return exitcode::kUsage;
    }
    csv.setDevice(&csvFile);
  }

  Session s(c.settings);
  if (!ConnectOrReport(s, c)) return exitcode::kConnection;
  const uint8_t kind = s.Data().InterfaceKind;
  Interrupt interrupt;
  ExchangeStats stats;
  WatchUnits units;
  if (const uint8_t status = ReadWatchUnits(s.Target(), stats, units)) {
    PrintStatusText(c, StatusLine(kind, status));
    return exitcode::kModuleFailure;
  }
  if (csv.device()) csv << CsvHeader(units) << Qt::endl;

  QElapsedTimer since;
  since.start();
  uint8_t lastStatus = 0;
  for (int tick = 0; count < 0 || tick < count; ++tick) {
    const QDateTime now = QDateTime::currentDateTime();
    const int64_t elapsed = since.elapsed();
    const WatchSample sample = ReadWatchSample(s.Target(), stats);
    lastStatus = sample.status;
    const QString errorText = sample.status ? StatusLine(kind, sample.status) : QString();
    if (csv.device()) {
      csv << CsvRow(now, elapsed, sample, errorText)
          << Qt::endl;  // endl flushes: rows appear at once
    }
    if (c.json) {
      c.out << QJsonDocument(SampleJson(now, elapsed, sample, units, errorText))
                   .toJson(QJsonDocument::Compact)
            << Qt::endl;
    } else {
      c.out << WatchLine(now, sample, units, errorText, QLocale()) << Qt::endl;
    }
    if ((count < 0 || tick + 1 < count) && interrupt.Wait(interval)) break;
    if (interrupt.Requested()) break;
  }
  c.err << WatchSummary(stats, kind);
  c.err.flush();
  if (lastStatus == 0) return exitcode::kOk;
  // The exit code of a failed last tick comes with its status text.
  PrintStatusText(c, StatusLine(kind, lastStatus));
  return exitcode::kModuleFailure;
}

}  // namespace

std::vector<Command> WatchCommands() {
  return {{{"watch"},
           QStringLiteral("Vstup 0 s jednotkou, interní teplota, 32 digitálních vstupů a status "
                          "registr, řádek nebo řádek CSV za každé čtení. Ctrl-C sledování ukončí "
                          "a vypíše souhrn."),
           {},
           AddOptions,
           Watch}};
}
