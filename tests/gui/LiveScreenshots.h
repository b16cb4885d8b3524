// Pictures of the live value windows showing values from qr360-sim.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Connects to a freshly started qr360-sim, sets inputs and status bits on its
// console, polls each window once and saves it through `save`.
bool SaveLiveWindows(const std::function<bool(QWidget&, const char* name)>& save);
