// What one step of a commissioning run did, before the run adds its place,
// its times and its exchanges: outcome, message, data and measurements.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "records/RunRecord.h"

namespace commission {

struct StepResult {
  records::Outcome outcome = records::Outcome::Pass;
  QString message;  // why it did not pass, as shown
  QJsonObject data;
  QList<records::Measurement> measurements;

  bool Passed() const { return outcome == records::Outcome::Pass; }
  // Ends the step with the outcome and why, unless it has already ended so.
  StepResult& End(records::Outcome o, const QString& why) {
    if (Passed()) {
      outcome = o;
      message = why;
    }
    return *this;
  }
};

}  // namespace commission
