// identify and ports.
#include <QJsonArray>
#include <QJsonObject>

#include "ctl/Commands.h"
#include "ctl/ExitCode.h"
#include "ctl/Ports.h"
#include "ctl/Session.h"
#include "driver/Zxxx380.h"

namespace {

int Identify(CommandContext& c) {
  Session session(c.settings);
  if (!ConnectOrReport(session, c)) return exitcode::kConnection;
  const TData& d = session.Data();
  if (c.json) {
    PrintJson(c, QJsonDocument(QJsonObject{{"module", ModuleName(d.ModuleIdent)},
                                           {"version", ModuleVersion(d.ModuleIdent)},
                                           {"address", d.ModuleAddress},
                                           {"baud", static_cast<qint64>(d.BaudRate)}}));
  } else {
    c.out << d.ModuleIdent << Qt::endl;
  }
  return exitcode::kOk;
}

int Ports(CommandContext& c) {
  const auto rows = MachinePorts(QString::fromStdString(DriverDirectory()));
  if (c.json) {
    QJsonArray a;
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
    if (r.device != r.name) c.out << QStringLiteral(" -> ") << r.device;
    if (!com.isEmpty()) c.out << QStringLiteral("  ") << com.join(QStringLiteral(", "));
    c.out << Qt::endl;
  }
  return exitcode::kOk;
}

}  // namespace

std::vector<Command> InfoCommands() {
  return {
      {{"identify"}, QStringLiteral("Jméno a verze modulu."), {}, {}, Identify},
      {{"ports"},
       QStringLiteral("Sériová zařízení tohoto počítače a jejich čísla COM v drivers.ini."),
       {},
       {},
       Ports},
  };
}
