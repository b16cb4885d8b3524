#include "ctl/Ports.h"

#include <QDir>
#include <QFileInfo>

#include "common/IniFile.h"

std::vector<PortRow> PortRows(const QStringList& byId, const QStringList& devices,
                              const QMap<int, QString>& comDevices,
                              const std::function<QString(const QString&)>& canonical) {
  std::vector<PortRow> rows;
  QStringList seen;
  const auto add = [&](const QString& name) {
    const QString device = canonical(name);
    if (seen.contains(device)) return;
    seen << device;
    PortRow row{name, device, {}};
    for (auto it = comDevices.begin(); it != comDevices.end(); ++it) {
      if (canonical(it.value()) == device) row.com << it.key();
    }
    rows.push_back(row);
  };
  for (const QString& n : byId) add(n);
  for (const QString& n : devices) add(n);
  for (const QString& n : comDevices) add(n);
  return rows;
}

std::vector<PortRow> MachinePorts(const QString& driverDirectory) {
  QStringList byId;
  const QDir idDir(QStringLiteral("/dev/serial/by-id"));
  for (const QString& n :
       idDir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
    byId << idDir.filePath(n);
  QStringList devices;
  const QDir dev(QStringLiteral("/dev"));
  for (const QString& n : dev.entryList(
           {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"), QStringLiteral("ttyS*")},
           QDir::System | QDir::NoDotAndDotDot, QDir::Name))
    devices << dev.filePath(n);
  QMap<int, QString> com;
  const TIniFile ini(driverDirectory + QStringLiteral("/drivers.ini"));
  for (int n = 1; n <= 255; ++n) {
    const QString v = ini.ReadString(QStringLiteral("ZCOM380"), QStringLiteral("COM%1").arg(n), {});
    if (!v.isEmpty()) com.insert(n, v);
  }
  return PortRows(byId, devices, com, [](const QString& p) {
    const QString c = QFileInfo(p).canonicalFilePath();
    return c.isEmpty() ? p : c;
  });
}
