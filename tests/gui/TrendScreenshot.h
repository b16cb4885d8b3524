// The picture of qr360-trend: a few minutes of a changing input.
#pragma once

#include <functional>

class QWidget;

// Feeds the trend window five minutes of ticks in simulated time (an input
// adjusted and settling, a slowly warming module, two seconds without an
// answer) and saves it through `save`.
bool SaveTrendWindow(const std::function<bool(QWidget&, const char* name)>& save);

// The trend of a line of two modules (addresses 1 and 12): the same input of
// each, a 4–20 mA loop being adjusted on one while the other holds steady and
// falls silent for ten seconds.
bool SaveTrendLineWindow(const std::function<bool(QWidget&, const char* name)>& save);
