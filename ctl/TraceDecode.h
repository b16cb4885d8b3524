// An exchange of the bus traffic trace in the windows' terms: the command by
// name, the values sent and received as the windows show them, the status
// text; and the line and JSON object that "qr360ctl trace" prints for it.
#pragma once

#include <QJsonObject>
#include <QLocale>
#include <QString>
#include <map>
#include <optional>

#include "trace/TraceExchanges.h"

struct DecodedExchange {
  QString command;   // "vstup 0", "čtení registru 62 (baud)"
  QString sent;      // the values sent; empty when the command sends none
  QString received;  // the values received; empty without a reply or when it carries none
  std::optional<double> value;  // a measured value
  QString unit;                 // its unit, where the range is known
  QString statusText;           // as the windows show it, without the leading space
};

class TraceDecoder {
 public:
  explicit TraceDecoder(QLocale locale = QLocale()) : locale_(std::move(locale)) {}

  // Decodes an exchange and keeps the register values it read or wrote, so
  // that later values of the input and the thermometer get their unit.
  DecodedExchange Decode(const trace::Exchange& e);

 private:
  std::optional<uint8_t> Known(uint8_t address, uint8_t reg) const;

  QLocale locale_;
  std::map<uint8_t, std::map<uint8_t, uint8_t>> registers_;  // by module address
};

// "62 (baud)": the register's number and its name among the configuration
// keys, where it has one.
QString RegisterName(uint8_t reg);

// "11:26:04.124 [4242] adresa 5  vstup 0 → 4,5000 V  V pořádku  1,92 ms  ozvěna, šum 1 B"
QString ExchangeLine(const trace::Exchange& e, const DecodedExchange& d, const QLocale& locale);

QJsonObject ExchangeJson(const trace::Exchange& e, const DecodedExchange& d);
