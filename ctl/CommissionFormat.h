// A commissioning run as qr360ctl shows it: the lines of a step and its
// measurements as they come (the whole run as JSON is records/RunJson).
#pragma once

#include <QStringList>

#include "records/RunRecord.h"

namespace commission {

// "Krok 4 check: FAIL", a line per measurement, and the step's message.
QStringList StepLines(const records::Step& step);

// "  ain0 = 0 V (meze 4,9 až 5,1): FAIL"; a mask check with its bits in hexadecimal.
QString MeasurementLine(const records::Measurement& m);

}  // namespace commission
