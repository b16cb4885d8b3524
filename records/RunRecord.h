// One commissioning run as the record keeps it: the run, its steps in order and
// each step's measurements. A run is written as it goes (begun, each step once
// it has ended, ended), so that a run cut short stays in the store as
// unfinished; once ended it is never changed.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace records {

// How a measurement, a step or a run ended. A run that has not ended (still
// running, or cut short by a crash or a power cut) has no outcome yet.
enum class Outcome { Pass, Fail, Error, Aborted };

// "PASS", "FAIL", "ERROR", "ABORTED": the form kept in the store and shown.
QString OutcomeText(Outcome o);
std::optional<Outcome> OutcomeFromText(const QString& text);

struct Measurement {
  QString name;               // "ain0", "temperature", "din", "status", "loopback 0x0000FFFF"
  double value = 0;           // in unit; a mask or a register as its number
  QString unit;               // "V", "mA", "°C", "" for a mask
  std::optional<double> low;  // limits; a mask check has low == high == the expected value
  std::optional<double> high;
  Outcome outcome = Outcome::Pass;
};

struct Step {
  int index = 0;  // 0, 1, ... in the plan's order
  QString kind;   // identify, configure, calibrate, check, verify
  Outcome outcome = Outcome::Pass;
  QString message;      // why it failed, empty when it passed (Czech, as shown)
  QDateTime started;    // UTC
  QDateTime ended;      // UTC
  QList<int> statuses;  // every driver status of its exchanges that was not 0, in order
  int exchanges = 0;    // how many exchanges the step made
  QJsonObject data;     // what the step's kind keeps: constants before/after, expected
                        // and read configuration, the module's name and version, ...
  QList<Measurement> measurements;
};

// What is known when a run begins: written at once.
struct RunStart {
  QUuid id;        // made at the start (QUuid::createUuid)
  QString serial;  // from the module's label, as typed
  QString operatorName;
  QString station;
  QString programVersion;  // qr360ctl's version
  QString planName;
  QString planHash;       // SHA-256 of the plan file's bytes, hex
  QByteArray planJson;    // the plan file's bytes
  QDateTime started;      // UTC
  QString moduleAddress;  // the connection: address and rate as given ("12", "9600")
  QString moduleRate;
};

// What is known when it ends: written once, and then the run is closed.
struct RunEnd {
  Outcome outcome = Outcome::Pass;
  QDateTime ended;             // UTC
  QString message;             // the failing step's message, empty on PASS
  QByteArray registersBefore;  // the 64 registers of the configuration memory; empty if unread
  QByteArray registersAfter;
  QString moduleName;  // from identify; empty if never identified
  QString moduleVersion;
};

// A whole run as read back.
struct Run {
  RunStart start;
  std::optional<RunEnd> end;  // none: unfinished
  QList<Step> steps;
};

// Which runs records list / export / report take; every field optional.
struct RunFilter {
  QString serial;
  QString station;
  std::optional<QDateTime> since;  // started at or after
  std::optional<QDateTime> until;  // started before
  std::optional<Outcome> outcome;  // unfinished runs have none and match no outcome
  bool onlyUnfinished = false;
};

}  // namespace records
