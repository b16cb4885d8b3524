// The serial devices of this machine and the COM number that drivers.ini
// gives each of them for the COM driver.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct PortRow {
  QString name;    // the /dev/serial/by-id name where there is one, else the device
  QString device;  // the device it leads to
  QList<int> com;  // COM numbers in drivers.ini that lead to the same device
};

// byId: the /dev/serial/by-id links; devices: the tty devices found; comDevices:
// the [ZCOM380] entries of drivers.ini; canonical: where a path leads. Rows of
// by-id names first, then the devices without one, then drivers.ini entries for
// devices found in neither list (such as a pseudo-terminal).
std::vector<PortRow> PortRows(const QStringList& byId, const QStringList& devices,
                              const QMap<int, QString>& comDevices,
                              const std::function<QString(const QString&)>& canonical);

// The [ZCOM380] entries COM1 to COM255 of a drivers.ini file, read as the COM
// driver reads them.
QMap<int, QString> ComDevices(const QString& driversIni);

// The lists above as this machine has them; the drivers.ini of the driver
// libraries in the directory given.
std::vector<PortRow> MachinePorts(const QString& driverDirectory);
