/*
 * Builds the pieces of an HTML page as strings: values become display text, texts go into cells,
 * cells into rows, and Page wraps the finished body with the style. Escaping must happen exactly
 * once on the way. Number, OutcomeWord, StepKindWord and their like return plain text, while Cell,
 * Row and the body of Page take markup as it is, so the caller escapes in between; only HeaderRow
 * and the title of Page escape for themselves. No function keeps state between calls.
 */
#include "records/ReportPage.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "common/MaskText.h"
#include "common/NumberText.h"
#include "records/ReportTexts.h"

using namespace texts::report;

namespace records::html {
namespace {

// The significant digits Number aims for; it sets both the decimals and the limit handed to
// NumberText.
constexpr int kSignificant = 6;

// A mask check is known by its shape alone: no unit, and both limits present and equal, as in low
// = high = 65535.
bool IsMaskCheck(const Measurement& m) {
  return m.unit.isEmpty() && m.low && m.high && *m.low == *m.high;
}

// A mask must be a whole number from 0 to 2^32 - 1, which also makes the cast to uint32_t in
// MeasurementValue well defined. NaN fails the comparisons and is refused.
bool FitsMask(double value) {
  return value >= 0 && value <= 4294967295.0 && value == std::floor(value);
}

// Everything the pages style: one sheet of A4 for a certificate.
const char kStyle[] = R"(
@page { size: A4; margin: 12mm; }
* { box-sizing: border-box; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 8.5pt; color: #111;
  margin: 0; line-height: 1.25; }
h1 { font-size: 15pt; margin: 0 0 2mm 0; }
h2 { font-size: 10.5pt; margin: 3.5mm 0 1.2mm 0; border-bottom: 0.4mm solid #444; }
table { border-collapse: collapse; width: 100%; }
th, td { border: 0.2mm solid #bbb; padding: 0.5mm 1.2mm; text-align: left; vertical-align: top; }
th { background: #eee; font-weight: bold; }
td.num { text-align: right; white-space: nowrap; font-variant-numeric: tabular-nums; }
span.mono { font-family: "DejaVu Sans Mono", monospace; }
.pass { color: #0a6b1f; } .fail { color: #b00016; } .error { color: #b35900; }
.aborted { color: #555; } .unfinished { color: #7a4d00; }
td.pass, td.fail, td.error, td.aborted, td.unfinished { font-weight: bold; }
@media screen { body { max-width: 186mm; margin: 8mm auto; } }
.head { display: flex; justify-content: space-between; align-items: flex-start; gap: 4mm; }
.head > div:first-child { flex: 1; min-width: 0; }
.id { font-family: "DejaVu Sans Mono", monospace; font-size: 7pt; word-break: break-all; }
.badge { flex: none; font-size: 26pt; font-weight: bold; border: 1.2mm solid currentColor;
  border-radius: 2mm; padding: 1mm 4mm; white-space: nowrap; text-align: center; }
.badge small { display: block; font-size: 8pt; font-weight: normal; }
.facts td { border: none; padding: 0.3mm 2mm 0.3mm 0; }
.facts td:first-child { color: #555; white-space: nowrap; width: 1%; }
.note { border: 0.5mm solid #b35900; background: #fff4e0; padding: 1.5mm 2.5mm; margin: 2mm 0;
  font-weight: bold; }
.changed { background: #ffe08a; font-weight: bold; }
.side { display: flex; gap: 3mm; } .side > div { flex: 1; }
.side.counts > div:first-child { flex: 0 0 30%; }
td.nowrap { white-space: nowrap; }
svg { max-width: 100%; height: auto; }
.regs { table-layout: fixed; }
.regs td { font-family: "DejaVu Sans Mono", monospace; text-align: center; padding: 0.3mm; }
.regs th { text-align: center; padding: 0.3mm; }
tr { break-inside: avoid; }
)";

}  // namespace

// Works in one pass over the source, so the ampersands it adds are not escaped again. A second
// call on the result would escape them and show the entities as text.
QString Escape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'&':
        out += QStringLiteral("&amp;");
        break;
      case u'<':
        out += QStringLiteral("&lt;");
        break;
      case u'>':
        out += QStringLiteral("&gt;");
        break;
      case u'"':
        out += QStringLiteral("&quot;");
        break;
      case u'\'':
        out += QStringLiteral("&#39;");
        break;
      default:
        out += c;
    }
  }
  return out;
}

QString Number(double value) {
  if (!std::isfinite(value)) return kNone;
  // The power of ten of the leading digit: 1234 gives 3, 0.012 gives -2. Zero is set apart because
  // its logarithm is minus infinity, which cannot be cast to int.
  const int magnitude = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // 4.5 gets 5 decimals and 0.012 gets 7; 1234567 would get -1 and is held at 0. The cap of 12
  // means values below about 1e-7 keep fewer significant digits.
  const int decimals = std::clamp(kSignificant - 1 - magnitude, 0, 12);
  const QLocale czech(QLocale::Czech);
  QString text = NumberText(value, decimals, kSignificant, czech);
  const QString comma = czech.decimalPoint();
  // Zeros are cut only after a decimal comma, so 1200 keeps its own; "4,50000" becomes "4,5".
  if (text.contains(comma)) {
    while (text.endsWith(u'0')) text.chop(1);
    // A whole number such as "2,00000" has lost its zeros by now and must lose the comma too.
    if (text.endsWith(comma)) text.chop(comma.size());
  }
  return text;
}

QString WithUnit(double value, const QString& unit) {
  return unit.isEmpty() ? Number(value) : Number(value) + u'\u00A0' + unit;
}

// The form follows the measurement, not the number, so a mask check's limits and value look alike:
// 65535 shows as 0x0000FFFF. A value that is no mask, such as 1.5, still falls back to a plain
// number.
QString MeasurementValue(const Measurement& m, double value) {
  if (IsMaskCheck(m) && FitsMask(value)) return MaskText(static_cast<uint32_t>(value));
  return WithUnit(value, m.unit);
}

QString LimitsText(const Measurement& m) {
  const QString low = m.low ? MeasurementValue(m, *m.low) : kNone;
  const QString high = m.high ? MeasurementValue(m, *m.high) : kNone;
  return low + QStringLiteral(" – ") + high;
}

QString LocalTime(const QDateTime& time, bool withZone) {
  if (!time.isValid()) return kNone;
  const QDateTime local = time.toLocalTime();
  const QString stamp = local.toString(QStringLiteral("d.M.yyyy HH:mm:ss"));
  if (!withZone) return stamp;
  // The offset is in seconds. Its sign is written apart and the rest split as an absolute value:
  // -12600 gives "UTC-03:30".
  const int offset = local.offsetFromUtc();
  const QString utc = QStringLiteral("UTC%1%2:%3")
                          .arg(QChar(offset < 0 ? u'-' : u'+'))
                          .arg(std::abs(offset) / 3600, 2, 10, QChar(u'0'))
                          .arg(std::abs(offset) % 3600 / 60, 2, 10, QChar(u'0'));
  const QString zone = local.timeZoneAbbreviation();
  // The system may have no abbreviation for the zone or give the offset itself as one; the offset
  // is then shown once, without brackets.
  if (zone.isEmpty() || zone == utc) return stamp + u' ' + utc;
  return stamp + u' ' + zone + QStringLiteral(" (") + utc + u')';
}

QString OutcomeWord(std::optional<Outcome> outcome) {
  if (!outcome) return kOutcomeUnfinished;
  switch (*outcome) {
    case Outcome::Pass:
      return kOutcomePass;
    case Outcome::Fail:
      return kOutcomeFail;
    case Outcome::Error:
      return kOutcomeError;
    case Outcome::Aborted:
      return kOutcomeAborted;
  }
  // Reached only by a value outside the four cases. With no default in the switch, a compiler can
  // warn when Outcome gains a value.
  return kOutcomeUnfinished;
}

// The class is the stored outcome text in lower case, so it must match the selectors in kStyle:
// changing "FAIL" in RunRecord.cpp would lose the colour here.
QString OutcomeClass(std::optional<Outcome> outcome) {
  return outcome ? OutcomeText(*outcome).toLower() : QStringLiteral("unfinished");
}

// The match is case-sensitive. An unknown kind comes back as the record holds it, so the result
// still needs escaping.
QString StepKindWord(const QString& kind) {
  static const std::pair<const char*, const QString*> kinds[] = {
      {"identify", &kKindIdentify}, {"configure", &kKindConfigure}, {"calibrate", &kKindCalibrate},
      {"check", &kKindCheck},       {"verify", &kKindVerify},
  };
  for (const auto& [name, word] : kinds)
    if (kind == QLatin1String(name)) return *word;
  return kind;
}

QString Cell(const QString& markup, const QString& cls) {
  if (cls.isEmpty()) return QStringLiteral("<td>") + markup + QStringLiteral("</td>");
  // Both arguments go in with one call, so a "%1" inside the markup is left alone. The class is
  // not escaped and must be a plain name.
  return QStringLiteral("<td class=\"%1\">%2</td>").arg(cls, markup);
}

QString Row(const QStringList& cells) {
  return QStringLiteral("<tr>") + cells.join(QString()) + QStringLiteral("</tr>\n");
}

QString HeaderRow(const QStringList& names) {
  QString row = QStringLiteral("<tr>");
  for (const QString& name : names)
    row += QStringLiteral("<th>") + Escape(name) + QStringLiteral("</th>");
  return row + QStringLiteral("</tr>\n");
}

QString Page(const QString& title, const QString& body) {
  // The three parts must go in with a single arg call: it does not search inserted text for
  // markers, so percent signs in the style and the body stay as they are. Chained calls could
  // replace a "%3" that came with the title.
  return QStringLiteral(
             "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
             "<title>%1</title>\n<style>%2</style>\n</head>\n<body>\n%3</body>\n</html>\n")
      .arg(Escape(title), QString::fromUtf8(kStyle), body);
}

}  // namespace records::html
