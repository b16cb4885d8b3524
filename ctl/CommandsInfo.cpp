// identify and ports.
#include <QJsonArray>
#include <QJsonObject>

#include "ctl/Commands.h"
#include "ctl/CtlHelpTexts.h"
#include "ctl/ExitCode.h"
#include "ctl/Ports.h"
#include "devicemap/DriversIni.h"
#include "driver/DriverPlaces.h"
#include "driver/Zxxx380.h"
#include "session/Session.h"

namespace {

// Answers two questions that come before any other work: which module is connected, and which
// serial ports the machine has. Identify opens a Session and reports what connecting left in its
// data, with no further request of its own. Ports talks to no module; it joins the machine's ports
// with the COM numbers that the drivers' directory gives them.
int Identify(CommandContext& c) {
  Session session(c.settings, c.retries);
  if (!ConnectOrReport(session, c)) return exitcode::kConnection;
  const TData& d = session.Data();
  if (c.json) {
    // JSON gives the name and version taken apart, the text form the whole identification.
    PrintJson(c, QJsonDocument(QJsonObject{{"module", ModuleName(d.ModuleIdent)},
                                           {"version", ModuleVersion(d.ModuleIdent)},
                                           {"address", d.ModuleAddress},
                                           {"baud", static_cast<qint64>(d.BaudRate)}}));
  } else {
    c.out << Visible(d.ModuleIdent) << Qt::endl;
  }
  return exitcode::kOk;
}

int Ports(CommandContext& c) {
  // A drivers.ini the drivers refuse is said first: its COM numbers would be wrong.
  const std::string ini = places::DriversIni(DriverDirectory());
  if (const std::string fault = devicemap::IniFault(ini); !fault.empty()) {
    c.err << QString::fromStdString(ini + ": " + fault) << Qt::endl;
    return exitcode::kUsage;
  }
  const auto rows = MachinePorts(QString::fromStdString(DriverDirectory()));
  if (c.json) {
    QJsonArray a;
    // A port without a COM number stays in the list with an empty array.
    for (const PortRow& r : rows) {
      QJsonArray com;
      for (int n : r.com) com.append(n);
      a.append(QJsonObject{{"name", r.name}, {"device", r.device}, {"com", com}});
    }
    PrintJson(c, QJsonDocument(a));
    return exitcode::kOk;
  }
  for (const PortRow& r : rows) {
    QStringList com;
    for (int n : r.com) com << QStringLiteral("COM%1").arg(n);
    c.out << r.name;
    // The device is shown only where it differs from the name, as in "A -> B  COM3, COM4";
    // otherwise the line starts "A  COM3".
    if (r.device != r.name) c.out << QStringLiteral(" -> ") << r.device;
    if (!com.isEmpty()) c.out << QStringLiteral("  ") << com.join(QStringLiteral(", "));
    c.out << Qt::endl;
  }
  return exitcode::kOk;
}

}  // namespace

std::vector<Command> InfoCommands() {
  return {
      {{"identify"}, texts::ctl::help::kIdentify, {}, {}, Identify},
      {{"ports"}, texts::ctl::help::kPorts, {}, {}, Ports},
  };
}
