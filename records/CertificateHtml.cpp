// One run as a certificate that prints on one A4 sheet.
#include <QJsonDocument>

#include "records/RegisterImage.h"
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

// Gives a name cell and a value cell. The name is escaped here but the markup goes in as it
// stands, so that a value can carry tags; the caller must escape the text within it.
QString Fact(const QString& name, const QString& markup) {
  return Cell(Escape(name)) + Cell(markup);
}

// Builds the facts table with two name and value pairs to a row. The start of the run is always
// there; what comes from its end needs a fallback for an unfinished run.
QString Facts(const Run& run) {
  const RunStart& s = run.start;
  // The module's name is known only from the run's end. Address and rate come from the start, so
  // they can follow the "unknown" text too.
  QString module = kModuleUnknown;
  if (run.end && !run.end->moduleName.isEmpty())
    module = run.end->moduleName + u' ' + run.end->moduleVersion;
  if (!s.moduleAddress.isEmpty() || !s.moduleRate.isEmpty())
    module += QStringLiteral(", ") + kAddressRate.arg(s.moduleAddress, s.moduleRate);
  const QString ended = run.end ? html::LocalTime(run.end->ended) : kOutcomeUnfinished;
  QString rows =
      Row({Fact(kSerial, QStringLiteral("<b>%1</b>").arg(Escape(s.serial))),
           Fact(kModule, Escape(module))}) +
      Row({Fact(kStation, Escape(s.station)), Fact(kOperator, Escape(s.operatorName))}) +
      Row({Fact(kStarted, Escape(html::LocalTime(s.started))), Fact(kEnded, Escape(ended))}) +
      Row({Fact(kPlan, Escape(s.planName)), Fact(kProgram, Escape(s.programVersion))}) +
      Row({Fact(kPlanHash, QStringLiteral("<span class=\"id\">%1</span>").arg(Escape(s.planHash))),
           Fact(kRunId, QStringLiteral("<span class=\"id\">%1</span>")
                            .arg(Escape(s.id.toString(QUuid::WithoutBraces))))});
  // The message takes a row of its own: one name cell and a value across the other three of the
  // table's four columns.
  if (run.end && !run.end->message.isEmpty())
    rows += QStringLiteral("<tr><td>%1</td><td colspan=\"3\">%2</td></tr>\n")
                .arg(Escape(kMessage), Escape(run.end->message));
  return QStringLiteral("<table class=\"facts\">\n") + rows + QStringLiteral("</table>\n");
}

// Shows the run's outcome as a word with its code in small print below. A run without an outcome
// has an empty code, and the class and word are then chosen from the empty optional.
QString Badge(const Run& run) {
  const std::optional<Outcome> outcome = RunOutcome(run);
  const QString code = outcome ? OutcomeText(*outcome) : QString();
  return QStringLiteral("<div class=\"badge %1\">%2<small>%3</small></div>\n")
      .arg(html::OutcomeClass(outcome), Escape(html::OutcomeWord(outcome)), Escape(code));
}

// Writes one row for each step in the order the run holds them, or a sentence in place of the
// table when there are none.
QString StepsTable(const Run& run) {
  QString out = QStringLiteral("<h2>%1</h2>\n").arg(Escape(kSteps));
  if (run.steps.isEmpty()) return out + QStringLiteral("<p>%1</p>\n").arg(Escape(kNoSteps));
  out += QStringLiteral("<table>\n") + HeaderRow({kStepNumber, kStepKind, kOutcome, kStarted,
                                                  kDuration, kExchanges, kStatuses, kMessage});
  for (const Step& step : run.steps) {
    QStringList statuses;
    for (const int status : step.statuses) statuses << QString::number(status);
    // A duration needs both times; if either is invalid the cell shows the text for no value.
    // Milliseconds become seconds, so 1500 is passed on as 1.5.
    const QString duration =
        step.started.isValid() && step.ended.isValid()
            ? kSeconds.arg(html::Number(step.started.msecsTo(step.ended) / 1000.0))
            : kNone;
    // The step index counts from 0 and the printed number from 1. MeasurementsTable adds 1 as
    // well, so a number means the same step in both tables.
    out += Row({Cell(QString::number(step.index + 1), QStringLiteral("num")),
                Cell(Escape(html::StepKindWord(step.kind))),
                Cell(Escape(OutcomeText(step.outcome)), html::OutcomeClass(step.outcome)),
                Cell(Escape(step.started.isValid()
                                ? step.started.toLocalTime().toString(QStringLiteral("HH:mm:ss"))
                                : kNone)),
                Cell(Escape(duration), QStringLiteral("num")),
                Cell(QString::number(step.exchanges), QStringLiteral("num")),
                Cell(Escape(statuses.join(QStringLiteral(", ")))), Cell(Escape(step.message))});
  }
  return out + QStringLiteral("</table>\n");
}

// Gathers the measurements of all steps into one table. The rows are built before the table's
// head, because only then is it known whether there is anything to show.
QString MeasurementsTable(const Run& run) {
  QString out = QStringLiteral("<h2>%1</h2>\n").arg(Escape(kMeasurements));
  QString rows;
  for (const Step& step : run.steps) {
    for (const Measurement& m : step.measurements) {
      // A limit that is not set shows the text for no value. The test is for presence, so a limit
      // of 0 is still printed as a number.
      rows += Row(
          {Cell(QString::number(step.index + 1), QStringLiteral("num")), Cell(Escape(m.name)),
           Cell(Escape(html::MeasurementValue(m, m.value)), QStringLiteral("num")),
           Cell(Escape(m.low ? html::MeasurementValue(m, *m.low) : kNone), QStringLiteral("num")),
           Cell(Escape(m.high ? html::MeasurementValue(m, *m.high) : kNone), QStringLiteral("num")),
           Cell(Escape(OutcomeText(m.outcome)), html::OutcomeClass(m.outcome))});
    }
  }
  if (rows.isEmpty()) return out + QStringLiteral("<p>%1</p>\n").arg(Escape(kNoMeasurements));
  return out + QStringLiteral("<table>\n") +
         HeaderRow({kStepNumber, kMeasurement, kValue, kLow, kHigh, kOutcome}) + rows +
         QStringLiteral("</table>\n");
}

// The 64 registers, eight to a row; a register that differs shows both values.
QString RegisterGrid(const QByteArray& before, const QByteArray& after) {
  // An image counts only at its full size. At least one of the two must have it, which
  // Configuration checks before the call: the loop below falls back to the first image without
  // testing it again.
  const bool haveBefore = before.size() == kRegisterCount;
  const bool haveAfter = after.size() == kRegisterCount;
  const auto hex = [](char byte) {
    // The cast makes the byte a number from 0 to 255, written as two hex digits: 10 becomes "0A".
    return QStringLiteral("%1").arg(static_cast<uint8_t>(byte), 2, 16, QChar(u'0')).toUpper();
  };
  // The empty first head stands above the row labels. A row label plus a column head gives the
  // register: row 16, column 3 is register 19.
  QStringList head{QString()};
  for (int column = 0; column < 8; ++column) head << QString::number(column);
  QString out = QStringLiteral("<table class=\"regs\">\n") + HeaderRow(head);
  for (int first = 0; first < kRegisterCount; first += 8) {
    QString row = QStringLiteral("<tr><th>%1</th>").arg(first);
    for (int reg = first; reg < first + 8; ++reg) {
      // Both images are needed for a comparison; with only one, no cell is marked as changed.
      if (haveBefore && haveAfter && before[reg] != after[reg]) {
        row += Cell(hex(before[reg]) + QStringLiteral("→") + hex(after[reg]),
                    QStringLiteral("changed"));
      } else {
        row += Cell(haveAfter ? hex(after[reg]) : hex(before[reg]));
      }
    }
    out += row + QStringLiteral("</tr>\n");
  }
  return out + QStringLiteral("</table>\n");
}

// Without either image, what the steps kept in their data.
QString StepData(const Run& run) {
  QString items;
  for (const Step& step : run.steps) {
    // Steps that kept nothing are passed over, so the list can end up empty even for a run with
    // steps.
    if (step.data.isEmpty()) continue;
    items +=
        QStringLiteral("<li><b>%1</b>: <span class=\"mono\">%2</span></li>\n")
            .arg(
                Escape(html::StepKindWord(step.kind)),
                Escape(QString::fromUtf8(QJsonDocument(step.data).toJson(QJsonDocument::Compact))));
  }
  if (items.isEmpty()) return QStringLiteral("<p>%1</p>\n").arg(Escape(kNoStepData));
  // One arg call fills both places at once, so a "%1" inside the step data is not taken for a
  // place to fill.
  return QStringLiteral("<p>%1</p>\n<ul>\n%2</ul>\n").arg(Escape(kNoImages), items);
}

// Shows the settings before and after the run beside the register grid, or the steps' own data
// when neither image is complete.
QString Configuration(const Run& run) {
  QString out = QStringLiteral("<h2>%1</h2>\n").arg(Escape(kConfiguration));
  const QByteArray before = run.end ? run.end->registersBefore : QByteArray();
  const QByteArray after = run.end ? run.end->registersAfter : QByteArray();
  // One complete image is enough to go on. This test is also what RegisterGrid relies on when it
  // reads an image by index.
  if (before.size() != kRegisterCount && after.size() != kRegisterCount) return out + StepData(run);
  QString rows;
  for (const ConfigRow& r : ConfigRows(before, after)) {
    // A changed setting is marked in both its value cells, while its name stays plain.
    const QString cls = r.changed ? QStringLiteral("changed") : QString();
    rows += Row({Cell(Escape(r.name)), Cell(Escape(r.before), cls), Cell(Escape(r.after), cls)});
  }
  return out + QStringLiteral("<div class=\"side\"><div>\n<table>\n") +
         HeaderRow({kSetting, kBefore, kAfter}) + rows +
         QStringLiteral("</table>\n</div><div>\n<p class=\"caption\">%1</p>\n")
             .arg(Escape(kRegisters)) +
         RegisterGrid(before, after) + QStringLiteral("</div></div>\n");
}

}  // namespace

// Puts the page together: facts and badge share the head block, whose outer div is opened and
// closed here, and the three tables follow in the order of the run's work. A run without an end
// also gets a note saying so.
QString CertificateHtml(const Run& run) {
  QString body =
      QStringLiteral("<div class=\"head\"><div>\n<h1>%1</h1>\n").arg(Escape(kCertificateTitle)) +
      Facts(run) + QStringLiteral("</div>\n") + Badge(run) + QStringLiteral("</div>\n");
  if (!run.end) body += QStringLiteral("<p class=\"note\">%1</p>\n").arg(Escape(kUnfinishedNote));
  body += StepsTable(run) + MeasurementsTable(run) + Configuration(run);
  return html::Page(kCertificateTitle + QStringLiteral(" ") + run.start.serial, body);
}

}  // namespace records
