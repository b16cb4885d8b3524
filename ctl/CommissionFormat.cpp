#include "ctl/CommissionFormat.h"

#include <QJsonArray>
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

bool IsMask(const records::Measurement& m) {
  return m.unit.isEmpty() && m.low && m.high && *m.low == *m.high;
}

QJsonValue Time(const QDateTime& t) {
  return t.isValid() ? QJsonValue(t.toUTC().toString(Qt::ISODateWithMs)) : QJsonValue();
}

QJsonValue Limit(const std::optional<double>& v) {
  return v ? QJsonValue(*v) : QJsonValue();
}

QJsonArray Bytes(const QByteArray& b) {
  QJsonArray a;
  for (const char c : b) a.append(static_cast<uint8_t>(c));
  return a;
}

QJsonObject StepJson(const records::Step& s) {
  QJsonArray measurements, statuses;
  for (const records::Measurement& m : s.measurements) {
    measurements.append(QJsonObject{{"name", m.name},
                                    {"value", m.value},
                                    {"unit", m.unit},
                                    {"low", Limit(m.low)},
                                    {"high", Limit(m.high)},
                                    {"outcome", OutcomeText(m.outcome)}});
  }
  for (const int st : s.statuses) statuses.append(st);
  return {{"index", s.index},
          {"kind", s.kind},
          {"outcome", OutcomeText(s.outcome)},
          {"message", s.message},
          {"started", Time(s.started)},
          {"ended", Time(s.ended)},
          {"statuses", statuses},
          {"exchanges", s.exchanges},
          {"data", s.data},
          {"measurements", measurements}};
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
  QStringList lines{kStepDone.arg(step.index + 1).arg(step.kind, OutcomeText(step.outcome))};
  for (const records::Measurement& m : step.measurements) lines << MeasurementLine(m);
  if (!step.message.isEmpty()) lines << QStringLiteral("  ") + step.message;
  return lines;
}

QJsonObject RunJson(const records::Run& run) {
  const records::RunStart& s = run.start;
  QJsonObject o{{"id", s.id.toString(QUuid::WithoutBraces)},
                {"serial", s.serial},
                {"operator", s.operatorName},
                {"station", s.station},
                {"programVersion", s.programVersion},
                {"plan", QJsonObject{{"name", s.planName}, {"sha256", s.planHash}}},
                {"started", Time(s.started)},
                {"address", s.moduleAddress},
                {"rate", s.moduleRate}};
  QJsonArray steps;
  for (const records::Step& step : run.steps) steps.append(StepJson(step));
  o.insert("steps", steps);
  if (!run.end) {
    o.insert("outcome", QJsonValue());
    return o;
  }
  const records::RunEnd& e = *run.end;
  o.insert("outcome", OutcomeText(e.outcome));
  o.insert("ended", Time(e.ended));
  o.insert("message", e.message);
  o.insert("module", QJsonObject{{"name", e.moduleName}, {"version", e.moduleVersion}});
  o.insert("registersBefore", Bytes(e.registersBefore));
  o.insert("registersAfter", Bytes(e.registersAfter));
  return o;
}

}  // namespace commission
