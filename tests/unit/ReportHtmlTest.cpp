/*
 * Checks what the records turn into for a reader: certificate and shift summary pages, the counts,
 * failures and histogram behind the summary, the decoded register images and the file a page is
 * written to. Small helpers build runs at fixed times with known limits, so expected texts and
 * counts can be worked out by hand. Pages are compared by searching for fragments of their HTML,
 * with label texts taken from the same constants the program uses. The shared fixtures supply a
 * full passed run and a shift where a richer record is needed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include "records/Histogram.h"
#include "records/RegisterImage.h"
#include "records/ReportFile.h"
#include "records/ReportHtml.h"
#include "records/ReportPage.h"
#include "records/ReportTexts.h"
#include "records/ShiftFacts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordFixtures.h"

using namespace records;
namespace tr = texts::report;

namespace {

// Minutes from 06:00 UTC on a fixed day; negative values work too, so At(-60) is 05:00. UTC keeps
// the moment the same whatever zone the tests run in.
QDateTime At(int minute) {
  return QDateTime(QDate(2026, 3, 2), QTime(6, 0), Qt::UTC).addSecs(minute * 60);
}

// A reading with limits 4.5 and 5.5, both of which still pass. The outcome follows from the value:
// 5.0 passes, 0 and 6.0 fail.
Measurement Volts(const QString& name, double value) {
  return {name, value, QStringLiteral("V"),
          4.5,  5.5,   value < 4.5 || value > 5.5 ? Outcome::Fail : Outcome::Pass};
}

// A run of one check step with these measurements; no outcome: unfinished.
records::Run MakeRun(const QString& serial, const QString& station, std::optional<Outcome> outcome,
                     const QList<Measurement>& measurements = {}, const QString& message = {}) {
  records::Run run;
  run.start.id = QUuid::createUuid();
  run.start.serial = serial;
  run.start.station = station;
  run.start.operatorName = QStringLiteral("Eva Nováková");
  run.start.started = At(0);
  Step check;
  check.kind = QStringLiteral("check");
  check.started = At(0);
  check.ended = At(1);
  check.measurements = measurements;
  check.message = message;
  // The step takes over the run's outcome unless the run passed or is unfinished; then it keeps
  // its default.
  if (outcome && *outcome != Outcome::Pass) check.outcome = *outcome;
  run.steps << check;
  // Only a run with an outcome gets an end. The message goes into both the step and the end.
  if (outcome) run.end = RunEnd{*outcome, At(1), message, {}, {}, QStringLiteral("QR-360"), {}};
  return run;
}

QString Unescaped(QString html) {
  html.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
      .replace(QStringLiteral("&#39;"), QStringLiteral("'"));
  // The ampersand comes last: done first, "&amp;lt;" would turn into "&lt;" and then into "<", and
  // a doubly escaped text would look correct.
  return html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The pages put a no-break space between a number and its unit, so expected texts need this and
// not a plain space.
const QString kNbsp(QChar(0x00A0));

TEST(ReportHtml, TextsFromTheRecordAppearOnlyEscaped) {
  const QString serial = QStringLiteral("<script>alert(\"x&y\")</script>");
  const QString operatorName = QStringLiteral("O'Brien & \"Šťastný\" <em>Žluťoučký kůň</em>");
  const QString station = QStringLiteral("st<i>1</i>; x'); DROP TABLE runs;--");
  const QString name = QStringLiteral("<img src=x onerror=alert(1)>");
  const QString unit = QStringLiteral("<tspan>°C");
  records::Run run =
      MakeRun(serial, station, Outcome::Fail, {{name, 80, unit, 10, 60, Outcome::Fail}},
              QStringLiteral("<u>mimo</u>"));
  run.start.operatorName = operatorName;
  // The hostile name is also the summary's chosen measurement, so it and its unit reach the
  // histogram as well as the table.
  const QString pages[] = {CertificateHtml(run),
                           ShiftSummaryHtml({run}, SummaryOptions{At(0), At(60), name, At(61)})};
  // Two checks for each page: no tag from the record may appear as markup, and after unescaping
  // every value must be there whole, so dropping or cutting the text does not pass either.
  for (const QString& page : pages) {
    for (const char* tag : {"<script", "<em", "<i>", "<img", "<tspan", "<u>"})
      EXPECT_FALSE(page.contains(QLatin1String(tag), Qt::CaseInsensitive)) << tag;
    const QString text = Unescaped(page);
    for (const QString& value : {serial, station, name, unit, QStringLiteral("<u>mimo</u>")})
      EXPECT_TRUE(text.contains(value)) << value.toStdString();
  }
  // Checked on the certificate only.
  EXPECT_TRUE(Unescaped(pages[0]).contains(operatorName));
  // The histogram's axis and the failure's limits name the unit in the SVG and the table.
  EXPECT_TRUE(pages[1].contains(QStringLiteral("<svg")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("&lt;tspan&gt;°C")));
}

TEST(ReportHtml, PagesFetchNothing) {
  const QString pages[] = {
      CertificateHtml(fixtures::PassedRun()),
      ShiftSummaryHtml(fixtures::Shift(), SummaryOptions{At(-60), At(600), "ain0", At(601)})};
  for (const QString& page : pages) {
    EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(page.contains(QStringLiteral("@page { size: A4")));
    // Fragments that would make a browser load something. The bare "http" also rules out a
    // namespace URL on the inline SVG.
    for (const char* reference : {"http", "src=", "url(", "<link", "@import", "<script", "<img"})
      EXPECT_FALSE(page.contains(QLatin1String(reference), Qt::CaseInsensitive)) << reference;
  }
}

// A shift with two plans: ain0 against 4.5–5.5 V in one, in mA in the other.
// Only the values of the last run's unit and limits are drawn against them;
// a passing mA reading is never counted outside volts' limits.
TEST(ShiftFacts, ASeriesKeepsToOneUnitAndOneSetOfLimits) {
  const QList<records::Run> runs{
      MakeRun(QStringLiteral("mA"), QStringLiteral("A"), Outcome::Pass,
              {{QStringLiteral("ain0"), 12.0, QStringLiteral("mA"), 11.9, 12.1, Outcome::Pass}}),
      MakeRun(QStringLiteral("V1"), QStringLiteral("A"), Outcome::Pass,
              {Volts(QStringLiteral("ain0"), 5.0)}),
      MakeRun(QStringLiteral("V2"), QStringLiteral("A"), Outcome::Fail,
              {Volts(QStringLiteral("ain0"), 6.0)}),
  };
  // The last run, V2, sets the unit and limits. V1 shares them and is kept; the 12.0 mA value is
  // left out and only counted, so the page reports two values, one inside and one outside.
  const records::MeasurementSeries s = records::SeriesOf(runs, QStringLiteral("ain0"));
  EXPECT_EQ(s.unit, "V");
  EXPECT_EQ(s.values, QList<double>({5.0, 6.0}));
  EXPECT_EQ(s.leftOut, 1);
  const QString html =
      records::ShiftSummaryHtml(runs, {At(0), std::nullopt, QStringLiteral("ain0"), At(600)});
  EXPECT_TRUE(html.contains("Hodnot: 2, v mezích: 1, mimo meze: 1")) << html.toStdString();
  EXPECT_TRUE(html.contains("1 hodnot v jiné jednotce"));
}

TEST(ShiftFacts, CountsByOutcomeAndStationAndTheFailures) {
  const QList<records::Run> runs{
      MakeRun(QStringLiteral("A-pass"), QStringLiteral("A"), Outcome::Pass,
              {Volts(QStringLiteral("ain0"), 5.0)}),
      MakeRun(QStringLiteral("A-fail"), QStringLiteral("A"), Outcome::Fail,
              {Volts(QStringLiteral("ain0"), 0), Volts(QStringLiteral("ain1"), 5.0)},
              QStringLiteral("Měření mimo meze")),
      MakeRun(QStringLiteral("A-open"), QStringLiteral("A"), std::nullopt),
      MakeRun(QStringLiteral("B-pass"), QStringLiteral("B"), Outcome::Pass),
      MakeRun(QStringLiteral("B-error"), QStringLiteral("B"), Outcome::Error, {},
              QStringLiteral("Modul neodpovídá")),
      MakeRun(QStringLiteral("B-abort"), QStringLiteral("B"), Outcome::Aborted),
      MakeRun(QStringLiteral("B-pass2"), QStringLiteral("B"), Outcome::Pass),
  };
  const ShiftCounts c = CountRuns(runs);
  // Expected counts by outcome, in total and for stations A and B; an empty outcome stands for
  // unfinished runs. The totals 3, 1, 1, 1 and 1 add up to all seven runs.
  const struct {
    std::optional<Outcome> outcome;
    int all, a, b;
  } expected[] = {{Outcome::Pass, 3, 1, 2},
                  {Outcome::Fail, 1, 1, 0},
                  {Outcome::Error, 1, 0, 1},
                  {Outcome::Aborted, 1, 0, 1},
                  {std::nullopt, 1, 1, 0}};
  ASSERT_EQ(c.byStation.size(), 2);
  EXPECT_EQ(c.byStation[0].station, QStringLiteral("A"));
  for (const auto& e : expected) {
    EXPECT_EQ(c.all.Of(e.outcome), e.all);
    EXPECT_EQ(c.byStation[0].counts.Of(e.outcome), e.a);
    EXPECT_EQ(c.byStation[1].counts.Of(e.outcome), e.b);
  }
  EXPECT_EQ(c.all.Total(), 7);

  const QList<Failure> failures = Failures(runs);
  // Failed and error runs are listed; aborted and unfinished ones are not.
  ASSERT_EQ(failures.size(), 2);
  // A failure points into the list passed in, so that list must outlive the failures and stay
  // unchanged.
  EXPECT_EQ(failures[0].run, &runs[1]);
  ASSERT_EQ(failures[0].measurements.size(), 1);  // ain1 passed
  EXPECT_EQ(failures[0].measurements[0]->name, QStringLiteral("ain0"));
  // The error run is listed although it has no measurement; its message is the only reason to
  // show.
  EXPECT_EQ(failures[1].run, &runs[4]);

  // The page: the failed runs with why, the others not named at all.
  const QString page = ShiftSummaryHtml(runs, SummaryOptions{At(0), std::nullopt, {}, At(2)});
  EXPECT_TRUE(page.contains(QStringLiteral("Měření mimo meze; ain0 = 0") + kNbsp +
                            QStringLiteral("V (meze 4,5") + kNbsp + QStringLiteral("V – 5,5") +
                            kNbsp + QStringLiteral("V)")));
  EXPECT_TRUE(page.contains(QStringLiteral("Modul neodpovídá")));
  for (const char* serial : {"A-fail", "B-error"})
    EXPECT_TRUE(page.contains(QLatin1String(serial)));
  // The search matches parts of words, so "B-pass" covers B-pass2 as well.
  for (const char* serial : {"A-pass", "A-open", "B-abort", "B-pass"})
    EXPECT_FALSE(page.contains(QLatin1String(serial))) << serial;
  // No measurement was chosen in the options, and the page must say so.
  EXPECT_TRUE(page.contains(tr::kNoMeasurementChosen));
}

TEST(Histogram, BinEdgesFallOnTheLimits) {
  // Limits 4 and 6: ten bins of 0.2 between them, below them as far as 1.0
  // reaches but at most ten (the last open), one above for 6.05.
  const Histogram h = HistogramOf({4.0, 4.1, 5.0, 5.99, 6.0, 6.05, 3.9, 3.8, 1.0}, 4.0, 6.0);
  // Ten bins below, ten between the limits and one above. The ten below end at 2.0, and 1.0 lies
  // farther, so the first one is open.
  ASSERT_EQ(h.bins.size(), 21);
  EXPECT_EQ(h.bins[10].from, 4.0);
  EXPECT_EQ(h.bins[19].to, 6.0);
  QList<int> counts;
  for (const HistogramBin& b : h.bins) counts << b.count;
  // A value on a limit counts as inside: 4.0 falls in the first inner bin and 6.0 in the last, not
  // in the one above. 3.8 starts the bin that ends at 4.0, so it shares it with 3.9.
  const QList<int> expected{1, 0, 0, 0, 0, 0, 0, 0, 0, 2,  // 1.0 in the open bin; 3.8, 3.9
                            2, 0, 0, 0, 0, 1, 0, 0, 0, 2,  // 4.0, 4.1; 5.0; 5.99, 6.0
                            1};                            // 6.05
  EXPECT_EQ(counts, expected);
  for (int i = 0; i < h.bins.size(); ++i) {
    EXPECT_EQ(h.bins[i].outside, i < 10 || i == 20) << i;
    EXPECT_EQ(h.bins[i].open, i == 0) << i;
  }

  // One limit: twenty bins over the values and the limit, those past it outside.
  const Histogram one = HistogramOf({0, 5, 12}, std::nullopt, 10.0);
  // The range 0 to 12 in twenty bins gives a width of 0.6, so 5 falls in bin 8 and 12 in the last.
  // Bin 16 runs from 9.6 to 10.2 across the limit and is not marked outside; bin 17 is the first
  // that lies wholly past it.
  ASSERT_EQ(one.bins.size(), 20);
  EXPECT_EQ(one.bins[0].count + one.bins[8].count + one.bins[19].count, 3);
  for (int i = 0; i < one.bins.size(); ++i) EXPECT_EQ(one.bins[i].outside, i >= 17) << i;

  // Ten bins below reach 2.0 exactly: nothing lies farther, so none is open.
  const Histogram reach = HistogramOf({2.0, 5.0}, 4.0, 6.0);
  // Ten below and ten between; nothing exceeds 6.0, so no bin is added above.
  ASSERT_EQ(reach.bins.size(), 20);
  EXPECT_EQ(reach.bins[0].count, 1);
  EXPECT_FALSE(reach.bins[0].open);

  // Values millions of bin widths beyond narrow limits: the open outermost
  // bins on both sides hold them, none inside.
  const Histogram narrow = HistogramOf({-1.0, 0.5e-12, 2.0}, 0.0, 1e-12);
  // The bins are 1e-13 wide, so reaching -1.0 with bins of that width would take about ten million
  // million of them. The cap of ten on each side keeps the total at 30.
  ASSERT_EQ(narrow.bins.size(), 30);
  EXPECT_EQ(narrow.bins.first().count, 1);
  EXPECT_TRUE(narrow.bins.first().open);
  EXPECT_EQ(narrow.bins.last().count, 1);
  EXPECT_TRUE(narrow.bins.last().open);
  int inside = 0;
  for (const HistogramBin& b : narrow.bins) inside += b.outside ? 0 : b.count;
  EXPECT_EQ(inside, 1);

  // Without values there are no bins, even when both limits are given.
  EXPECT_TRUE(HistogramOf({}, 4.0, 6.0).bins.isEmpty());
}

TEST(Histogram, SvgDrawsTheLimitsAndColoursTheBinsOutside) {
  const Histogram h = HistogramOf({4.0, 4.1, 5.0, 6.05, 3.9}, 4.0, 6.0);
  const QString svg = HistogramSvg(h, QStringLiteral("V"));
  int outside = 0;
  // Adds 1 for each bin outside. Here 3.9 needs one bin below and 6.05 one above, so 2 of 12 bins
  // are coloured.
  for (const HistogramBin& b : h.bins) outside += b.outside;
  EXPECT_EQ(svg.count(QStringLiteral("fill=\"#c8102e\"")), outside);
  // One rectangle for each bin, empty ones included.
  EXPECT_EQ(svg.count(QStringLiteral("<rect")), h.bins.size());
  // The dashed lines are the two limits, one each.
  EXPECT_EQ(svg.count(QStringLiteral("stroke-dasharray")), 2);
  EXPECT_TRUE(svg.contains(tr::kLowLimitLabel.arg(QStringLiteral("4") + kNbsp + u'V')));
  EXPECT_TRUE(svg.contains(tr::kHighLimitLabel.arg(QStringLiteral("6") + kNbsp + u'V')));
  EXPECT_TRUE(svg.contains(QStringLiteral(">2</text>")));  // 4.0 and 4.1 share a bin

  // Without limits no value can be outside, so neither dashed lines nor the outside colour may
  // appear.
  const QString noLimits = HistogramSvg(HistogramOf({1, 2, 3}, std::nullopt, std::nullopt), {});
  EXPECT_FALSE(noLimits.contains(QStringLiteral("stroke-dasharray")));
  EXPECT_FALSE(noLimits.contains(QStringLiteral("#c8102e")));
}

TEST(ReportHtml, SummaryWithoutTheChosenMeasurementSaysSo) {
  const QString page =
      ShiftSummaryHtml({MakeRun(QStringLiteral("S1"), QStringLiteral("A"), Outcome::Pass,
                                {Volts(QStringLiteral("ain0"), 5)})},
                       SummaryOptions{At(0), At(60), QStringLiteral("ain7"), At(61)});
  // No run has ain7, so the page must name it as not found and draw no histogram.
  EXPECT_TRUE(page.contains(tr::kNoSuchMeasurement.arg(QStringLiteral("ain7"))));
  EXPECT_FALSE(page.contains(QStringLiteral("<svg")));
}

TEST(ReportHtml, CertificateOfAnUnfinishedRunSaysSo) {
  const QString page = CertificateHtml(MakeRun(QStringLiteral("S1"), QStringLiteral("A"),
                                               std::nullopt, {Volts(QStringLiteral("ain0"), 5)}));
  EXPECT_TRUE(page.contains(tr::kUnfinishedNote));
  EXPECT_TRUE(page.contains(QStringLiteral("badge unfinished\">") + tr::kOutcomeUnfinished));
  // The pass text may appear nowhere on the page, although the one measurement is within its
  // limits.
  EXPECT_FALSE(page.contains(tr::kOutcomePass));
}

TEST(ReportHtml, CertificateShowsEveryMeasurementOrThatThereIsNone) {
  const records::Run passed = fixtures::PassedRun();
  const QString page = CertificateHtml(passed);
  EXPECT_TRUE(page.contains(QStringLiteral("badge pass\">") + tr::kOutcomePass));
  int measurements = 0;
  for (const Step& step : passed.steps) {
    for (const Measurement& m : step.measurements) {
      ++measurements;
      // The name is escaped here the same way as on the page, so names with special characters are
      // found too.
      EXPECT_TRUE(
          page.contains(QStringLiteral("<td>") + html::Escape(m.name) + QStringLiteral("</td>")))
          << m.name.toStdString();
    }
  }
  // Pins the size of the fixture; with an empty run the loop above would check nothing and still
  // pass.
  EXPECT_EQ(measurements, 20);
  EXPECT_TRUE(page.contains(QStringLiteral(">0x55555555</td>")));  // a mask as a mask
  EXPECT_TRUE(page.contains(passed.start.id.toString(QUuid::WithoutBraces)));
  EXPECT_TRUE(page.contains(passed.start.planHash));

  const QString empty =
      CertificateHtml(MakeRun(QStringLiteral("S2"), QStringLiteral("A"), Outcome::Pass));
  EXPECT_TRUE(empty.contains(tr::kNoMeasurements));
}

TEST(RegisterImage, DecodesBothImagesAndMarksWhatChanged) {
  QByteArray before(kRegisterCount, '\0'), after;
  // Two bytes with the low one first: 0x2710 is 10000, which the gain row shows as 1,0000.
  before[15] = char(0x10), before[16] = char(0x27);  // voltage gain 10000
  before[62] = 4;                                    // 9600 Bd
  before[31] = char(0x81);
  after = before;
  // Only the low byte changes: 0x271C is 10012, shown as 1,0012.
  after[15] = char(0x1C);                          // 10012
  // A signed 16-bit value, low byte first: 0xFFF9 is -7.
  after[17] = char(0xF9), after[18] = char(0xFF);  // -7 mV
  after[63] = 12;
  after[36] = 0x01;  // DIN 8 negated
  // Rows in the order the table must have. Values that are equal in both images are expected too,
  // with changed false.
  const struct {
    QString name, before, after;
    bool changed;
  } expected[] = {
      {tr::kRowAddress, "0", "12", true},
      {tr::kRowRate, "9600 Bd", "9600 Bd", false},
      {tr::kRowAinRange, "+/- 20mV", "+/- 20mV", false},
      {tr::kRowThermometer, tr::kThermometerCelsius, tr::kThermometerCelsius, false},
      {tr::kRowDinNegation, "0x00000000", "0x00000100", true},
      {tr::kRowDoutNegation, "0x00000000", "0x00000000", false},
      {tr::kRowDoutPowerOn, "0x00000000", "0x00000000", false},
      {tr::kRowVoltageGain, "1,0000", "1,0012", true},
      {tr::kRowVoltageOffset, "0 mV", "-7 mV", true},
      {tr::kRowCurrentGain, "0,0000", "0,0000", false},
      {tr::kRowCurrentOffset, QStringLiteral("0 µA"), QStringLiteral("0 µA"), false},
  };
  const QList<ConfigRow> rows = ConfigRows(before, after);
  // Fatal, because the loop below indexes the rows by the expected count.
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(rows[i].name, expected[i].name);
    EXPECT_EQ(rows[i].before, expected[i].before) << i;
    EXPECT_EQ(rows[i].after, expected[i].after) << i;
    EXPECT_EQ(rows[i].changed, expected[i].changed) << i;
  }
  // An image not read: dashes, nothing marked.
  for (const ConfigRow& r : ConfigRows(before, {})) {
    EXPECT_EQ(r.after, tr::kNone);
    // The texts differ from the first image, but a missing image is not a change.
    EXPECT_FALSE(r.changed);
  }
}

TEST(ReportPage, NumbersAndTimesInCzechForm) {
  // Numbers keep six significant digits without trailing zeros or an exponent: 1234.5678 becomes
  // 1234,57 and 4.99930000001 becomes 4,9993. Negative zero loses its sign.
  const struct {
    double value;
    const char* text;
  } numbers[] = {{4.5, "4,5"},
                 {5, "5"},
                 {-0.0123456, "-0,0123456"},
                 {1234.5678, "1234,57"},
                 {-0.0, "0"},
                 {12000000, "12000000"},
                 {4.99930000001, "4,9993"}};
  for (const auto& n : numbers)
    EXPECT_EQ(html::Number(n.value), QString::fromUtf8(n.text)) << n.value;

  // The tests run in Europe/Prague (tests/CMakeLists.txt).
  EXPECT_EQ(html::LocalTime(At(0)), QStringLiteral("2.3.2026 07:00:00 CET (UTC+01:00)"));
  EXPECT_EQ(html::LocalTime(QDateTime(QDate(2026, 7, 2), QTime(6, 0), Qt::UTC)),
            QStringLiteral("2.7.2026 08:00:00 CEST (UTC+02:00)"));
}

TEST(ReportFile, WritesTheWholePageOrSaysWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString page = QStringLiteral("<p>Žluťoučký kůň</p>");
  const QString file = dir.filePath(QStringLiteral("report.html"));
  QString error;
  ASSERT_TRUE(WriteReport(file, page, &error)) << error.toStdString();
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // Compared as bytes: the file must hold the page in UTF-8 with nothing added, which the Czech
  // letters put to the test.
  EXPECT_EQ(written.readAll(), page.toUtf8());

  EXPECT_FALSE(WriteReport(dir.path(), page, &error));  // a folder
  // The error starts with the path that could not be written, followed by the reason in brackets.
  EXPECT_TRUE(error.startsWith(dir.path() + QStringLiteral(" (")));
}

}  // namespace
