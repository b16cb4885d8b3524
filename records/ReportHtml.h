// The record as HTML pages: a module's certificate and a shift's summary.
// Each is one self-contained page (style inline, pictures as inline SVG,
// nothing fetched) in Czech, every value from the record HTML-escaped.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "records/RunRecord.h"

namespace records {

// One run on one A4 sheet: the module, its serial, station, operator, times,
// the outcome, every step and measurement with its limits, the configuration
// and calibration before and after, the plan, the program and the run's UUID.
QString CertificateHtml(const Run& run);

struct SummaryOptions {
  QDateTime since;                 // the period shown
  std::optional<QDateTime> until;  // none: up to the time of the report
  QString measurement;             // whose distribution is drawn; empty: none
  QDateTime madeAt;                // the time of the report
};

// The runs of a period: counts by outcome and by station, the failed runs,
// and the chosen measurement's distribution against its limits.
QString ShiftSummaryHtml(const QList<Run>& runs, const SummaryOptions& options);

}  // namespace records
