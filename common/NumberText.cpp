#include "common/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

double RoundToSignificant(double value, int significant) {
  if (value == 0.0 || !std::isfinite(value) || significant <= 0) return value;
  // printf rounds the decimal digits correctly; parsing them back gives the
  // nearest double of the rounded number.
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", significant - 1, value);
  return std::strtod(text, nullptr);
}

}  // namespace

QString NumberText(double value, int decimals, int significant, const QLocale& locale) {
  QLocale plain = locale;
  plain.setNumberOptions(QLocale::OmitGroupSeparator);
  const int places = decimals > 0 ? decimals : 0;
  QString text = plain.toString(RoundToSignificant(value, significant), 'f', places);
  // "-0,00": every digit is zero, so the value shows as zero, without a sign.
  if (text.startsWith(plain.negativeSign())) {
    bool allZero = true;
    for (QChar c : text) {
      if (c.isDigit() && c != u'0') allZero = false;
    }
    if (allZero) text.remove(0, plain.negativeSign().size());
  }
  return text;
}

std::optional<double> ParseNumber(const QString& text, const QLocale& locale) {
  QLocale strict = locale;
  strict.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = strict.toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}
