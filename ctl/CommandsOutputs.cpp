// dout set and status clear.
#include <QJsonObject>

#include "common/StatusLine.h"
#include "ctl/Commands.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/MaskText.h"
#include "ctl/Session.h"
#include "live/OutputWrite.h"
#include "live/StatusRegister.h"

namespace {

using namespace texts::ctl;

// failure: the status text the window would show, nullopt after success.
int Finish(CommandContext& c, const std::optional<QString>& failure, const QString& done) {
  if (failure) {
    PrintStatusText(c, *failure);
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
  const OutputWriteResult r =
      WriteOutputs(&session.Data(), session.Data().ModuleAddress, TBitSet32::FromWord(*mask));
  if (r.Written()) return Finish(c, std::nullopt, kOutputsSet + MaskText(*mask));
  return Finish(c, r.text.value_or(texts::status::kNotConnected), {});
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
