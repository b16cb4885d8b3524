/*
 * Builds made-up commissioning runs for tests and pictures. MakeRun assembles five steps in time
 * order, judges their measurements against limits and ends the run at the first failed step.
 * PassedRun calls it once with good values; Shift calls it sixty times with seeded values and then
 * cuts or changes chosen runs to get errors, an abort and an unfinished run. Their positions in
 * the list are fixed, so a change of the indices changes what a report shows.
 */
#include "tests/support/RecordFixtures.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QTimeZone>
#include <random>

#include "common/MaskText.h"

using records::Measurement;
using records::Outcome;
using records::Run;
using records::Step;

namespace fixtures {
namespace {

// The run stores these bytes and their SHA-256, so the hash follows any edit of the text.
const QByteArray kPlan = QByteArrayLiteral(
    "{\"version\":1,\"name\":\"QR-360 výstupní kontrola\",\"module\":\"QR-360\",\"steps\":[]}");

// Both limits belong to the passing range: with 4.99 to 5.01, a value of exactly 5.01 passes and
// 5.0132 fails.
Measurement Limited(const QString& name, double value, const QString& unit, double low,
                    double high) {
  return {name, value, unit,
          low,  high,  value < low || value > high ? Outcome::Fail : Outcome::Pass};
}

// A mask must match exactly, so the expected value serves as both limits. A double holds every
// 32-bit value without rounding.
Measurement Mask(const QString& name, uint32_t value, uint32_t expected) {
  return {name,
          double(value),
          QString(),
          double(expected),
          double(expected),
          value == expected ? Outcome::Pass : Outcome::Fail};
}

// The registers of a module as delivered and after the plan's configuration.
QByteArray Registers(bool configured) {
  QByteArray r(64, '\0');
  r[0] = configured ? 6 : 5;               // +/- 2V instead of +/- 1V
  r[15] = char(0x10), r[16] = char(0x27);  // voltage gain 10000
  r[19] = char(0x10), r[20] = char(0x27);  // current gain 10000
  // Words are stored low byte first. Element 16 keeps 0x27, so 0x1C makes 0x271C = 10012, and 0xF9
  // 0xFF is 0xFFF9, which is -7 as a signed 16-bit number.
  if (configured) r[15] = char(0x1C), r[17] = char(0xF9), r[18] = char(0xFF);  // 10012, -7 mV
  r[31] = char(0x81);
  if (configured) r[32] = char(0x0F);  // outputs 0 to 3 on after power-on
  r[62] = configured ? 8 : 4;
  r[63] = configured ? 12 : 0;
  return r;
}

Step MakeStep(int index, const QString& kind, const QDateTime& at, int seconds, int exchanges) {
  Step s;
  s.index = index;
  s.kind = kind;
  s.started = at;
  // The extra 370 ms give even a step of 0 seconds a duration.
  s.ended = at.addMSecs(seconds * 1000 + 370);
  s.exchanges = exchanges;
  return s;
}

// ain0 at the 5 V reference is the value a summary draws.
Run MakeRun(const QString& serial, const QString& station, const QString& operatorName,
            const QDateTime& start, double ain0, uint32_t loopback) {
  Run run;
  run.start = {
      QUuid::createUuid(),
      serial,
      operatorName,
      station,
      QStringLiteral("1.4.0"),
      QStringLiteral("QR-360 výstupní kontrola"),
      QString::fromLatin1(QCryptographicHash::hash(kPlan, QCryptographicHash::Sha256).toHex()),
      kPlan,
      start,
      QStringLiteral("0"),
      QStringLiteral("9600")};
  QDateTime at = start;
  Step identify = MakeStep(0, QStringLiteral("identify"), at, 0, 2);
  identify.data = {{"module", "QR-360"}, {"version", "2.14"}};
  // The assignment inside the argument moves the clock on, so each step begins when the one before
  // ended. The five steps together take 28 s plus 5 times 370 ms, or 29.85 s.
  Step configure = MakeStep(1, QStringLiteral("configure"), at = identify.ended, 4, 128);
  Step calibrate = MakeStep(2, QStringLiteral("calibrate"), at = configure.ended, 9, 41);
  calibrate.data = {{"range", "voltage"},
                    {"reference", 5.0},
                    {"before", QJsonObject{{"gain", 10000}, {"offset", 0}}},
                    {"after", QJsonObject{{"gain", 10012}, {"offset", -7}}}};
  Step check = MakeStep(3, QStringLiteral("check"), at = calibrate.ended, 12, 64);
  check.measurements << Limited(QStringLiteral("ain0"), ain0, QStringLiteral("V"), 4.99, 5.01);
  // These and the currents below all lie within their limits, which leaves ain0 and the loopback
  // as the only values a caller can make fail.
  const double near5[] = {5.0012, 4.9987, 5.0004, 4.9996, 5.0021};
  for (int i = 1; i < 6; ++i)
    check.measurements << Limited(QStringLiteral("ain%1").arg(i), near5[i - 1], QStringLiteral("V"),
                                  4.99, 5.01);
  const double near12[] = {12.004, 11.997, 12.011, 11.992, 12.0, 12.006};
  for (int i = 0; i < 6; ++i)
    check.measurements << Limited(QStringLiteral("ain%1 proud").arg(i), near12[i],
                                  QStringLiteral("mA"), 11.95, 12.05);
  check.measurements << Limited(QStringLiteral("temperature"), 31.4, QStringLiteral("°C"), 15, 45)
                     << Mask(QStringLiteral("din"), 0, 0)
                     << Mask(QStringLiteral("status"), 0x81, 0x81);
  // Only the pattern 0x55555555 reads back the caller's value; the other four echo themselves.
  // Passing 0x55555554 therefore fails one measurement, with bit 0 wrong.
  for (const uint32_t pattern : {0x0000FFFFu, 0xFFFF0000u, 0x55555555u, 0xAAAAAAAAu, 0x0F0F0F0Fu})
    check.measurements << Mask(QStringLiteral("loopback ") + MaskText(pattern),
                               pattern == 0x55555555u ? loopback : pattern, pattern);
  Step verify = MakeStep(4, QStringLiteral("verify"), at = check.ended, 3, 64);

  QList<Step> steps{identify, configure, calibrate, check, verify};
  records::RunEnd end{
      Outcome::Pass,         {}, {}, Registers(false), Registers(true), QStringLiteral("QR-360"),
      QStringLiteral("2.14")};
  // The outcome is set on the step before it is copied into the run. A failed check ends the loop,
  // so such a run has four steps and no verify, and its end time is that of the check.
  for (Step& step : steps) {
    for (const Measurement& m : step.measurements) {
      if (m.outcome != Outcome::Pass && step.outcome == Outcome::Pass) {
        step.outcome = Outcome::Fail;
        step.message = QStringLiteral("Měření mimo meze");
      }
    }
    run.steps << step;
    end.ended = step.ended;
    if (step.outcome != Outcome::Pass) {
      end.outcome = step.outcome;
      end.message = step.message;
      break;
    }
  }
  run.end = end;
  return run;
}

}  // namespace

Run PassedRun() {
  return MakeRun(QStringLiteral("QR360-2026-004217"), QStringLiteral("Linka 1 – stanice 2"),
                 QStringLiteral("Jana Dvořáková"),
                 QDateTime(QDate(2026, 3, 2), QTime(9, 41, 7), Qt::UTC), 4.9993, 0x55555555u);
}

QList<Run> Shift() {
  const QString stations[] = {QStringLiteral("Linka 1 – stanice 1"),
                              QStringLiteral("Linka 1 – stanice 2"),
                              QStringLiteral("Linka 1 – stanice 3")};
  const QString operators[] = {QStringLiteral("Jana Dvořáková"), QStringLiteral("Petr Šťastný"),
                               QStringLiteral("Lukáš Říha")};
  // The fixed seed makes the drawn values repeat from call to call.
  std::mt19937 random(360);
  std::normal_distribution<double> ain0(5.0, 0.0035);
  const QDateTime shiftStart(QDate(2026, 3, 2), QTime(5, 0), Qt::UTC);
  QList<Run> runs;
  for (int i = 0; i < 60; ++i) {
    const int s = i % 3;
    // Drawn for every run, even where the next line replaces it, so the replacement does not shift
    // the values of later runs.
    double value = ain0(random);
    // Hits runs 5, 22, 39 and 56 with 5.0152, 5.0142, 5.0132 and 5.0152, all above the limit of
    // 5.01.
    if (i % 17 == 5) value = 5.0132 + 0.001 * (i % 3);  // a drifting reference at one station
    // Serial numbers are padded to six digits, from 004100 to 004159. A station starts a run every
    // 3 * 460 = 1380 s, far longer than the 29.85 s a full run takes, so its runs do not overlap.
    Run run = MakeRun(QStringLiteral("QR360-2026-%1").arg(4100 + i, 6, 10, QChar(u'0')),
                      stations[s], operators[s], shiftStart.addSecs(i * 460 + s * 37), value,
                      i == 22 ? 0x55555554u : 0x55555555u);
    if (i == 13 || i == 41) {  // the module stopped answering while it was configured
      // Keeps identify and configure only. The error is written to both the step and the run's
      // end, and the second register image is emptied because the configuration did not finish.
      run.steps.resize(2);
      run.steps[1].outcome = Outcome::Error;
      run.steps[1].message = QStringLiteral("Modul neodpovídá");
      run.steps[1].statuses = {-3, -3, -3};
      run.end->outcome = Outcome::Error;
      run.end->message = run.steps[1].message;
      run.end->registersAfter.clear();
    }
    if (i == 30) {  // the operator pressed Ctrl-C during the calibration
      // The two finished steps keep their outcomes; only the run's end tells of the abort.
      run.steps.resize(2);
      run.end->outcome = Outcome::Aborted;
      run.end->message = QStringLiteral("Přerušeno obsluhou");
    }
    if (i == 59) {  // still running when the report was made
      run.steps.resize(3);
      // A run without an end is what marks it as unfinished, so its three steps stand without any
      // overall outcome.
      run.end.reset();
    }
    runs << run;
  }
  return runs;
}

}  // namespace fixtures
