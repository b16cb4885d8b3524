/*
 * Joins three sources of serial ports into one list with one row per device. MachinePorts collects
 * the links, the tty devices and the drivers.ini entries; PortRows merges them by the path each
 * leads to, so names are compared only after canonical has resolved them.
 */
#include "ctl/Ports.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "devicemap/DriversIni.h"
#include "driver/DriverPlaces.h"

std::vector<PortRow> PortRows(const QStringList& byId, const QStringList& devices,
                              const QMap<int, QString>& comDevices,
                              const std::function<QString(const QString&)>& canonical) {
  std::vector<PortRow> rows;
  QStringList seen;
  const auto add = [&](const QString& name) {
    const QString device = canonical(name);
    // The first name for a device wins, which makes the order of the three loops below decide the
    // name shown.
    if (seen.contains(device)) return;
    seen << device;
    PortRow row{name, device, {}};
    for (auto it = comDevices.begin(); it != comDevices.end(); ++it) {
      // Several COM numbers may lead to one device; they are listed in ascending order, the order
      // of the map.
      if (canonical(it.value()) == device) row.com << it.key();
    }
    rows.push_back(row);
  };
  for (const QString& n : byId) add(n);
  for (const QString& n : devices) add(n);
  for (const QString& n : comDevices) add(n);
  return rows;
}

QMap<int, QString> ComDevices(const QString& driversIni) {
  QMap<int, QString> com;
  QSet<int> seen;  // the first COMn entry counts, as for the driver
  for (const auto& [k, v] : devicemap::IniSection(driversIni.toStdString(), "ZCOM380")) {
    const QString key = QString::fromStdString(k);
    if (!key.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive)) continue;
    bool ok = false;
    const int n = key.mid(3).toInt(&ok);
    // Comparing with the number written back refuses other spellings: COM07 parses as 7, but "07"
    // is not "7".
    if (!ok || n < 1 || n > 255 || key.mid(3) != QString::number(n) || seen.contains(n)) continue;
    // Marked before the value is checked: an empty COM3 entry hides a later COM3 that has a path.
    seen << n;
    if (!v.empty()) com.insert(n, QString::fromStdString(v));
  }
  return com;
}

std::vector<PortRow> MachinePorts(const QString& driverDirectory) {
  QStringList byId;
  const QDir idDir(QStringLiteral("/dev/serial/by-id"));
  // QDir::System is needed for device files to be listed.
  for (const QString& n :
       idDir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
    byId << idDir.filePath(n);
  QStringList devices;
  const QDir dev(QStringLiteral("/dev"));
  for (const QString& n : dev.entryList(
           {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"), QStringLiteral("ttyS*")},
           QDir::System | QDir::NoDotAndDotDot, QDir::Name))
    devices << dev.filePath(n);
  const auto ini = QString::fromStdString(places::DriversIni(driverDirectory.toStdString()));
  return PortRows(byId, devices, ComDevices(ini), [](const QString& p) {
    const QString c = QFileInfo(p).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the path itself then stands for
    // the device.
    return c.isEmpty() ? p : c;
  });
}
