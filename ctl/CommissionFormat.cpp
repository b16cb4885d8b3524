/*
 * Turns a recorded step into display lines, choosing between a hexadecimal and a decimal form for
 * each measurement.
 */
#include "ctl/CommissionFormat.h"

#include <QLocale>

#include "common/MaskText.h"
#include "ctl/CommissionTexts.h"

namespace commission {
namespace {

using namespace texts::commission;
using records::OutcomeText;

QString Number(double v) {
  return QLocale().toString(v, 'g', 8);
}

// There is no mask flag in a measurement: an empty unit with two equal limits marks it, which is
// how the check step stores masks. Exact comparison works because both limits come from the same
// integer.
bool IsMask(const records::Measurement& m) {
  return m.unit.isEmpty() && m.low && m.high && *m.low == *m.high;
}

}  // namespace

QString MeasurementLine(const records::Measurement& m) {
  const QString outcome = OutcomeText(m.outcome);
  if (IsMask(m))
    return kMaskMeasured.arg(m.name, MaskText(static_cast<uint32_t>(m.value)),
                             MaskText(static_cast<uint32_t>(*m.low)), outcome);
  const QString value = m.unit.isEmpty() ? Number(m.value) : Number(m.value) + u' ' + m.unit;
  return kMeasured.arg(m.name, value, m.low ? Number(*m.low) : QStringLiteral("-"),
                       m.high ? Number(*m.high) : QStringLiteral("-"), outcome);
}

QStringList StepLines(const records::Step& step) {
  // The index counts from 0 in the record and from 1 on the screen.
  QStringList lines{kStepDone.arg(step.index + 1).arg(step.kind, OutcomeText(step.outcome))};
  for (const records::Measurement& m : step.measurements) lines << MeasurementLine(m);
  if (!step.message.isEmpty()) lines << QStringLiteral("  ") + step.message;
  return lines;
}

}  // namespace commission
