/*
 * Gathers the command groups into the one table that the command line searches, and holds the
 * helpers the commands share for connecting, reporting failures and printing JSON. Messages go to
 * err and JSON goes to out, so a program reading out gets the document alone.
 */
#include "ctl/Commands.h"

#include "common/StatusLine.h"
#include "ctl/CtlTexts.h"
#include "ctl/ExitCode.h"
#include "session/Session.h"

// Built on the first call and not changed afterwards, so pointers to its entries stay valid. The
// order of the groups is the order in which the overview lists the commands.
const std::vector<Command>& Commands() {
  static const std::vector<Command> all = [] {
    std::vector<Command> v;
    for (auto group : {InfoCommands, ScanCommands, InventoryCommands, ConfigCommands, WatchCommands,
                       OutputCommands, CalibrateCommands, CommissionCommands, TraceCommands,
                       RecordsCommands}) {
      for (Command& c : group()) v.push_back(std::move(c));
    }
    return v;
  }();
  return all;
}

bool ConnectOrReport(Session& session, CommandContext& c) {
  QString message;
  if (session.Connect(c.connection, message)) return true;
  c.err << message << Qt::endl;
  // The interface is open but no module answered as it should (no answer, a
  // damaged or an unexpected one): what to check.
  if (Retryable(session.IdentifyStatus())) {
    const uint8_t kind = session.Data().InterfaceKind;
    c.err << (kind == kind::kLanConverter ? texts::ctl::kCheckLan : texts::ctl::kCheckSerial)
          << Qt::endl;
  }
  return false;
}

// The exit code is the same for every status, so a command can end with this call as its return
// value.
int ReportStatus(CommandContext& c, const Session& s, uint8_t status) {
  PrintStatusText(c, StatusLine(s.Data().InterfaceKind, status));
  return exitcode::kModuleFailure;
}

void PrintStatusText(CommandContext& c, const QString& statusLine) {
  c.err << (statusLine.startsWith(u' ') ? statusLine.mid(1) : statusLine) << Qt::endl;
}

void PrintJson(CommandContext& c, const QJsonDocument& doc) {
  c.out << doc.toJson(QJsonDocument::Indented);
  // Sends the document on now instead of leaving it in the stream's buffer.
  c.out.flush();
}
