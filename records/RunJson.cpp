/*
 * Builds the JSON object of a run from its start, its optional end and its steps, with helpers for
 * values that may be absent. A missing time or limit becomes null under its key, while the plan
 * and the end's details, such as the message and registers, are left out with their keys. A reader
 * must therefore expect both forms.
 */
#include "records/RunJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace records {

namespace {

// Converting to UTC first gives the text its closing Z: 02:24:49 at UTC+01:00 is written as
// 01:24:49.000Z. A default QJsonValue is null.
QJsonValue TimeJson(const QDateTime& t) {
  return t.isValid() ? QJsonValue(t.toUTC().toString(Qt::ISODateWithMs)) : QJsonValue();
}

QJsonValue LimitJson(const std::optional<double>& v) {
  return v ? QJsonValue(*v) : QJsonValue();
}

// A plan that parses is nested as JSON, not as a quoted string; one that does not is kept as text,
// so a damaged plan still shows in the output.
QJsonValue PlanJson(const QByteArray& plan) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(plan, &error);
  if (error.error == QJsonParseError::NoError)
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
  return QString::fromUtf8(plan);
}

QJsonObject StepJson(const Step& s) {
  QJsonArray statuses, measurements;
  for (int status : s.statuses) statuses.append(status);
  for (const Measurement& m : s.measurements) {
    measurements.append(QJsonObject{{"name", m.name},
                                    {"value", m.value},
                                    {"unit", m.unit},
                                    {"low", LimitJson(m.low)},
                                    {"high", LimitJson(m.high)},
                                    {"outcome", OutcomeText(m.outcome)}});
  }
  return {{"index", s.index},
          {"kind", s.kind},
          {"outcome", OutcomeText(s.outcome)},
          {"message", s.message},
          {"started", TimeJson(s.started)},
          {"ended", TimeJson(s.ended)},
          {"statuses", statuses},
          {"exchanges", s.exchanges},
          {"data", s.data},
          {"measurements", measurements}};
}

}  // namespace

QJsonObject RunJson(const Run& run) {
  const RunStart& s = run.start;
  // The outcome and the end time start as null and stay so for an unfinished run; the inserts
  // below replace them under the same keys.
  QJsonObject o{{"id", s.id.toString(QUuid::WithoutBraces)},
                {"serial", s.serial},
                {"operator", s.operatorName},
                {"station", s.station},
                {"programVersion", s.programVersion},
                {"planName", s.planName},
                {"planHash", s.planHash},
                {"started", TimeJson(s.started)},
                {"address", s.moduleAddress},
                {"rate", s.moduleRate},
                {"outcome", QJsonValue()},
                {"ended", QJsonValue()}};
  if (!s.planJson.isEmpty()) o.insert("plan", PlanJson(s.planJson));
  if (run.end) {
    const RunEnd& e = *run.end;
    o.insert("outcome", OutcomeText(e.outcome));
    o.insert("ended", TimeJson(e.ended));
    o.insert("message", e.message);
    // Two hex digits per register: 64 registers give 128 characters, and an empty image gives an
    // empty string.
    o.insert("registersBefore", QString::fromLatin1(e.registersBefore.toHex()));
    o.insert("registersAfter", QString::fromLatin1(e.registersAfter.toHex()));
    o.insert("module", e.moduleName);
    o.insert("moduleVersion", e.moduleVersion);
  }
  // Steps keep the order they have in the run, and the key is there even when the array is empty.
  QJsonArray steps;
  for (const Step& step : run.steps) steps.append(StepJson(step));
  o.insert("steps", steps);
  return o;
}

}  // namespace records
