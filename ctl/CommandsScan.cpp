// scan.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include "common/IntegerText.h"
#include "common/StatusLine.h"
#include "connection/InicializaceTexts.h"
#include "ctl/Commands.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/Interrupt.h"
#include "ctl/Scan.h"
#include "ctl/Session.h"
#include "driver/ValueEncodings.h"

namespace {

using namespace texts::ctl;

void AddOptions(QCommandLineParser& p) {
  p.addOptions({
      {QStringLiteral("all-rates"), QStringLiteral("Hledat při všech devíti rychlostech.")},
      {QStringLiteral("from"), QStringLiteral("První adresa (0)."), QStringLiteral("ADR")},
      {QStringLiteral("to"), QStringLiteral("Poslední adresa (255)."), QStringLiteral("ADR")},
      {QStringLiteral("csv"), QStringLiteral("Nalezené moduly ve formátu CSV.")},
  });
}

QString FoundLine(const ScanFound& f) {
  return QStringLiteral("adresa %1, %2 Bd, %3").arg(f.address).arg(f.baud).arg(f.ident);
}

int Scan(CommandContext& c) {
  bool okFrom = true, okTo = true;
  const auto from = ParseInteger(c.parser.value("from").isEmpty() ? "0" : c.parser.value("from"));
  const auto to = ParseInteger(c.parser.value("to").isEmpty() ? "255" : c.parser.value("to"));
  okFrom = from && *from >= 0 && *from <= 255;
  okTo = to && *to >= 0 && *to <= 255;
  if (!okFrom || !okTo || *from > *to) {
    c.err << kBadRange << c.parser.value("from") << '-' << c.parser.value("to") << Qt::endl;
    return exitcode::kUsage;
  }

  Session session(c.settings);
  QString message;
  if (!session.OpenInterface(c.controls, message)) {
    c.err << message << Qt::endl;
    return exitcode::kConnection;
  }
  const uint8_t kind = session.Data().InterfaceKind;

  // The chosen rate first, then the others.
  std::vector<uint8_t> rates{static_cast<uint8_t>(c.controls.rateIndex)};
  if (c.parser.isSet("all-rates")) {
    if (kind == kind::kLanConverter) {
      c.err << kScanOneRateOnLan << Qt::endl;
    } else {
      for (uint8_t code = 0; code < kBaudCodeCount; ++code) {
        if (code != rates.front()) rates.push_back(code);
      }
    }
  }

  Interrupt interrupt;
  ScanHooks hooks;
  int foundCount = 0;
  hooks.stop = [&interrupt] { return interrupt.Requested(); };
  // The progress line is rewritten in place, at most four times a second and at the end.
  QElapsedTimer shown;
  hooks.progress = [&](int done, int total, uint8_t address, uint32_t baud) {
    if (shown.isValid() && shown.elapsed() < 250 && done < total) return;
    shown.start();
    c.err << '\r' << kScanProgress;
    if (baud != 0) c.err << QStringLiteral("adresa %1, %2 Bd, ").arg(address, 3).arg(baud, 6);
    c.err << QStringLiteral("%1/%2, ").arg(done).arg(total) << kScanFound << foundCount << "   ";
    c.err.flush();
  };
  const bool plain = !c.json && !c.parser.isSet("csv");
  hooks.found = [&](const ScanFound& f) {
    ++foundCount;
    if (!plain) return;
    c.err << '\r' << QString(60, u' ') << '\r';
    c.err.flush();
    c.out << FoundLine(f) << Qt::endl;
  };
  const ScanResult result = ScanBus(kind, session.Handle(), rates, *from, *to, hooks);
  c.err << Qt::endl;

  if (c.json) {
    QJsonArray a;
    for (const ScanFound& f : result.found)
      a.append(QJsonObject{{"address", f.address},
                           {"baud", static_cast<qint64>(f.baud)},
                           {"module", ModuleName(f.ident)},
                           {"version", ModuleVersion(f.ident)}});
    PrintJson(c, QJsonDocument(a));
  } else if (c.parser.isSet("csv")) {
    c.out << "address,baud,module,version" << Qt::endl;
    for (const ScanFound& f : result.found)
      c.out << f.address << ',' << f.baud << ',' << ModuleName(f.ident) << ','
            << ModuleVersion(f.ident) << Qt::endl;
  }
  if (result.rateStatus != 0) {
    c.err << texts::init::kInitFailedPrefix << StatusLine(kind, result.rateStatus).mid(1)
          << Qt::endl;
    return exitcode::kConnection;
  }
  if (result.stopped) c.err << kScanStopped << Qt::endl;
  if (result.found.empty()) {
    c.err << kScanNothing << Qt::endl;
    return exitcode::kConnection;
  }
  return exitcode::kOk;
}

}  // namespace

std::vector<Command> ScanCommands() {
  return {{{"scan"},
           QStringLiteral("Hledá moduly na všech adresách 0-255 při jedné nebo všech rychlostech. "
                          "Ctrl-C hledání ukončí."),
           {},
           AddOptions,
           Scan}};
}
