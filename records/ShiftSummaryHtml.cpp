// The runs of a shift on one page: how they ended, where, which failed and
// why, and one measurement's distribution.
#include <algorithm>

#include "records/Histogram.h"
#include "records/ReportHtml.h"
#include "records/ReportPage.h"
#include "records/ReportTexts.h"
#include "records/ShiftFacts.h"

using namespace texts::report;

namespace records {
namespace {

using html::Cell;
using html::Escape;
using html::HeaderRow;
using html::Row;

// The order of the outcome rows and of the station table's columns; the empty entry stands for
// unfinished runs. An outcome missing here would still be in the totals, and the columns would no
// longer add up to them.
const std::optional<Outcome> kColumns[] = {Outcome::Pass, Outcome::Fail, Outcome::Error,
                                           Outcome::Aborted, std::nullopt};

QString ColumnName(std::optional<Outcome> outcome) {
  return outcome ? OutcomeText(*outcome) : kUnfinished;
}

QString Num(int n) {
  return Cell(QString::number(n), QStringLiteral("num"));
}

// Without an end of the period the range runs up to kNow.
QString Head(const SummaryOptions& o, int runs) {
  const QString until = o.until ? html::LocalTime(*o.until) : kNow;
  return QStringLiteral("<h1>%1</h1>\n<table class=\"facts\">\n").arg(Escape(kSummaryTitle)) +
         Row({Cell(Escape(kPeriod)),
              Cell(Escape(kPeriodRange.arg(html::LocalTime(o.since), until)))}) +
         Row({Cell(Escape(kMadeAt)), Cell(Escape(html::LocalTime(o.madeAt)))}) +
         Row({Cell(Escape(kRuns)), Cell(QString::number(runs))}) + QStringLiteral("</table>\n");
}

// Builds two tables side by side from the same counts: one row for each outcome, and one row for
// each station.
QString Counts(const ShiftCounts& c) {
  QString byOutcome = QStringLiteral("<table>\n") + HeaderRow({kOutcome, kRuns});
  for (const auto outcome : kColumns) {
    // A finished outcome is shown as its word with the stored form in brackets; an unfinished run
    // has no stored form, so only the word.
    const QString label =
        html::OutcomeWord(outcome) +
        (outcome ? QStringLiteral(" (%1)").arg(OutcomeText(*outcome)) : QString());
    byOutcome += Row({Cell(Escape(label), html::OutcomeClass(outcome)), Num(c.all.Of(outcome))});
  }
  byOutcome += Row({Cell(QStringLiteral("<b>%1</b>").arg(Escape(kTotal))), Num(c.all.Total())}) +
               QStringLiteral("</table>\n");

  // The head and each station's row walk kColumns in the same order, so a number stands under its
  // own outcome; both have seven cells, the station, five outcomes and the total.
  QStringList head{kStation};
  for (const auto outcome : kColumns) head << ColumnName(outcome);
  head << kTotal;
  QString byStation = QStringLiteral("<table>\n") + HeaderRow(head);
  for (const StationCounts& s : c.byStation) {
    QStringList cells{Cell(Escape(s.station), QStringLiteral("nowrap"))};
    for (const auto outcome : kColumns) cells << Num(s.counts.Of(outcome));
    cells << Num(s.counts.Total());
    byStation += Row(cells);
  }
  byStation += QStringLiteral("</table>\n");
  return QStringLiteral("<div class=\"side counts\"><div>\n<h2>%1</h2>\n").arg(Escape(kByOutcome)) +
         byOutcome + QStringLiteral("</div><div>\n<h2>%1</h2>\n").arg(Escape(kByStation)) +
         byStation + QStringLiteral("</div></div>\n");
}

// Joins the message and each measurement that did not pass with semicolons. The text is still
// plain here; FailureTable escapes it as a whole.
QString Why(const Failure& f) {
  QStringList parts;
  // A run can fail without a failing step, and then its own end message explains it. Reading end
  // is allowed because Failures skips unfinished runs.
  const QString message = f.step ? f.step->message : f.run->end->message;
  if (!message.isEmpty()) parts << message;
  for (const Measurement* m : f.measurements)
    parts << kOutOfLimits.arg(m->name, html::MeasurementValue(*m, m->value), html::LimitsText(*m));
  return parts.join(QStringLiteral("; "));
}

QString FailureTable(const QList<Run>& runs) {
  QString out = QStringLiteral("<h2>%1</h2>\n").arg(Escape(kFailures));
  // The entries point into runs, so the list has to stay alive until the rows are built.
  const QList<Failure> failures = Failures(runs);
  if (failures.isEmpty()) return out + QStringLiteral("<p>%1</p>\n").arg(Escape(kNoFailures));
  out += QStringLiteral("<table>\n") +
         HeaderRow({kTime, kSerial, kStation, kOutcome, kFailingStep, kWhy});
  for (const Failure& f : failures) {
    const Outcome outcome = f.run->end->outcome;
    out += Row(
        {Cell(Escape(html::LocalTime(f.run->start.started, false)), QStringLiteral("nowrap")),
         Cell(Escape(f.run->start.serial), QStringLiteral("nowrap")),
         Cell(Escape(f.run->start.station)),
         Cell(Escape(OutcomeText(outcome)), html::OutcomeClass(outcome)),
         Cell(Escape(f.step ? html::StepKindWord(f.step->kind) : kNone)), Cell(Escape(Why(f)))});
  }
  return out + QStringLiteral("</table>\n");
}

QString Distribution(const QList<Run>& runs, const QString& name) {
  // The heading is left open here: the branch without a name closes it at once, the other first
  // adds the name.
  QString out = QStringLiteral("<h2>%1").arg(Escape(kDistribution));
  if (name.isEmpty())
    return out + QStringLiteral("</h2>\n<p>%1</p>\n").arg(Escape(kNoMeasurementChosen));
  out += QStringLiteral(" „%1“</h2>\n").arg(Escape(name));
  const MeasurementSeries s = SeriesOf(runs, name);
  // Returning here also keeps the code below from dividing by zero and from reading the minimum
  // and maximum of an empty list.
  if (s.values.isEmpty())
    return out + QStringLiteral("<p>%1</p>\n").arg(Escape(kNoSuchMeasurement.arg(name)));

  const Histogram h = HistogramOf(s.values, s.low, s.high);
  int outside = 0;
  double sum = 0;
  for (const double v : s.values) {
    sum += v;
    // A value equal to a limit is inside. With limits 1 and 3, the values 1, 3 and 3.5 give one
    // outside. A missing limit excludes nothing.
    if ((s.low && v < *s.low) || (s.high && v > *s.high)) ++outside;
  }
  const auto [min, max] = std::minmax_element(s.values.begin(), s.values.end());
  const auto withUnit = [&s](double v) { return html::WithUnit(v, s.unit); };
  const QString facts = kDistributionFacts.arg(
      QString::number(s.values.size()), QString::number(s.values.size() - outside),
      QString::number(outside), withUnit(*min), withUnit(*max), withUnit(sum / s.values.size()));
  if (s.leftOut > 0)
    out += QStringLiteral("<p>%1</p>\n").arg(Escape(kLeftOutValues.arg(s.leftOut)));
  return out + QStringLiteral("<p>%1</p>\n").arg(Escape(facts)) + HistogramSvg(h, s.unit);
}

}  // namespace

QString ShiftSummaryHtml(const QList<Run>& runs, const SummaryOptions& options) {
  // Sorted by start time, since SeriesOf takes the unit and limits from the last run holding the
  // measurement, which thereby is the latest one. Runs started at the same moment keep the order
  // given. The copy lives until the page is built, as the pointers of Failures need.
  QList<Run> sorted = runs;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Run& a, const Run& b) { return a.start.started < b.start.started; });
  QString body = Head(options, sorted.size());
  if (sorted.isEmpty()) {
    body += QStringLiteral("<p>%1</p>\n").arg(Escape(kNoRuns));
  } else {
    body += Counts(CountRuns(sorted)) + FailureTable(sorted) +
            Distribution(sorted, options.measurement);
  }
  return html::Page(kSummaryTitle, body);
}

}  // namespace records
