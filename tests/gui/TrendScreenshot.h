// The picture of qr360-trend: a few minutes of a changing input.
#pragma once

#include <functional>

class QWidget;

// Feeds the trend window five minutes of ticks in simulated time (an input
// adjusted and settling, a slowly warming module, two seconds without an
// answer) and saves it through `save`.
bool SaveTrendWindow(const std::function<bool(QWidget&, const char* name)>& save);
