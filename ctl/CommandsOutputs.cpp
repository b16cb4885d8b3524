// dout set and status clear.
#include <QJsonObject>

#include "ctl/Commands.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/MaskText.h"
#include "ctl/Session.h"
#include "live/LiveTexts.h"
#include "live/OutputWrite.h"
#include "live/StatusRegister.h"

namespace {

using namespace texts::ctl;

// failure: the status text the window would show, nullopt after success.
int Finish(CommandContext& c, const std::optional<QString>& failure, const QString& done) {
  if (failure) {
    c.err << *failure << Qt::endl;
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
  const TBitSet32 outputs(
      {uint8_t(*mask), uint8_t(*mask >> 8), uint8_t(*mask >> 16), uint8_t(*mask >> 24)});
  const auto text = WriteOutputs(&session.Data(), session.Data().ModuleAddress, outputs);
  const bool written = text == texts::live::kDataWritten;
  return Finish(c, written ? std::nullopt : text, kOutputsSet + MaskText(*mask));
}

int StatusClear(CommandContext& c) {
  Session session(c.settings);
  if (!ConnectOrReport(session, c)) return exitcode::kConnection;
  return Finish(c, ClearStatusRegister(&session.Data(), session.Data().ModuleAddress),
                kStatusCleared);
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
