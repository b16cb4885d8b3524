// dout set and status clear.
#include <QJsonObject>

#include "common/StatusLine.h"
#include "ctl/Commands.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/MaskText.h"
#include "ctl/Session.h"
#include "driver/BitSet.h"

namespace {

using namespace texts::ctl;

int Finish(CommandContext& c, const Session& session, uint8_t status, const QString& done) {
  if (status != 0) {
    c.err << StatusLine(session.Data().InterfaceKind, status) << Qt::endl;
    return exitcode::kModuleFailure;
  }
  if (c.json) {
    PrintJson(c, QJsonDocument(QJsonObject{{"ok", true}}));
  } else {
    c.out << done << Qt::endl;
  }
  return exitcode::kOk;
}

int DoutSet(CommandContext& c) {
  if (c.args.size() != 1) {
    c.err << (c.args.isEmpty() ? kMissingMask : kUnexpectedArgument + c.args.value(1)) << Qt::endl;
    return exitcode::kUsage;
  }
  const auto mask = ParseMask(c.args[0]);
  if (!mask) {
    c.err << kBadMask << c.args[0] << Qt::endl;
    return exitcode::kUsage;
  }
  Session session(c.settings);
  if (!ConnectOrReport(session, c)) return exitcode::kConnection;
  TBitSet32 outputs(
      {uint8_t(*mask), uint8_t(*mask >> 8), uint8_t(*mask >> 16), uint8_t(*mask >> 24)});
  TCommandBytes bytes{};
  outputs.ToBytes(&bytes[1]);
  const uint8_t status = Exchange(session.Target(), cmd::WriteChannel, channel::kDigital, bytes);
  return Finish(c, session, status, kOutputsSet + MaskText(*mask));
}

int StatusClear(CommandContext& c) {
  if (!c.args.isEmpty()) {
    c.err << kUnexpectedArgument << c.args[0] << Qt::endl;
    return exitcode::kUsage;
  }
  Session session(c.settings);
  if (!ConnectOrReport(session, c)) return exitcode::kConnection;
  TCommandBytes bytes{};
  const uint8_t status = Exchange(session.Target(), cmd::ClearStatus, 0, bytes);
  return Finish(c, session, status, kStatusCleared);
}

}  // namespace

std::vector<Command> OutputCommands() {
  return {
      {{"dout", "set"},
       QStringLiteral("Nastaví všech 32 digitálních výstupů, bit n je DOUTn."),
       QStringLiteral("MASKA"),
       {},
       DoutSet},
      {{"status", "clear"}, QStringLiteral("Vynuluje status registr modulu."), {}, {}, StatusClear},
  };
}
