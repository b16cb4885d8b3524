// The configuration memory's 64 registers, as a run read them before and
// after, turned into the settings and calibration constants they hold.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace records {

inline constexpr int kRegisterCount = 64;

// One setting before and after; an image not read (not 64 bytes) shows a dash.
struct ConfigRow {
  QString name;
  QString before;
  QString after;
  bool changed = false;  // both images read and the setting differs
};

// Address, rate, the analog input's range, thermometer, the three digital
// masks, and the voltage and current constants, in that order.
QList<ConfigRow> ConfigRows(const QByteArray& before, const QByteArray& after);

}  // namespace records
