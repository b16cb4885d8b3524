// dout set and status clear.
#include <QJsonObject>

#include "common/MaskText.h"
#include "common/ModuleAccess.h"
#include "ctl/Commands.h"
#include "ctl/CtlHelpTexts.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "live/OutputWrite.h"
#include "session/Session.h"

namespace {

using namespace texts::ctl;

constexpr uint8_t kInterfaceError = 7;  // read or write error on the interface

// Whether a request may have reached the module although the exchange
// failed: it may have gone out, but no good reply came back.
bool MayHaveBeenDone(uint8_t status) {
  return Retryable(status) || status == kInterfaceError;
}

// One command to the connected module, as the window sends it; its status
// decides, and a failure gives its status text, and maybeDone where the
// module may have carried the command out all the same.
int Send(CommandContext& c, uint8_t command, uint8_t subCode, TCommandBytes bytes,
         const QString& done, const QString& maybeDone) {
  Session session(c.settings, c.retries);
  if (!ConnectOrReport(session, c)) return exitcode::kConnection;
  if (const uint8_t status = Exchange(session.Target(), command, subCode, bytes)) {
    const int code = ReportStatus(c, session, status);
    if (MayHaveBeenDone(status)) c.err << maybeDone << Qt::endl;
    return code;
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
    c.err << kBadMask.arg(c.args[0]) << Qt::endl;
    return exitcode::kUsage;
  }
  return Send(c, cmd::WriteChannel, channel::kDigital, OutputBytes(TBitSet32::FromWord(*mask)),
              kOutputsSet + MaskText(*mask), kOutputsMaybeSet.arg(MaskText(*mask)));
}

int StatusClear(CommandContext& c) {
  return Send(c, cmd::ClearStatus, 0, TCommandBytes{}, kStatusCleared, kStatusMaybeCleared);
}

}  // namespace

std::vector<Command> OutputCommands() {
  return {
      {{"dout", "set"}, help::kDoutSet, help::kMaskArgument, {}, DoutSet},
      {{"status", "clear"}, help::kStatusClear, {}, {}, StatusClear},
  };
}
