// The values of the address and baud rate dialog and their checks.
#pragma once

#include <QString>

#include "common/TConfig.h"

// General range check: the text is an integer from lo to hi.
bool CheckRange(const QString& text, int lo, int hi, int& value);

// Takes the address text and the selected rate index (-1 for none) into the
// image; returns the status text: " " when both are valid, otherwise the
// message of the first bad value (fields after it keep their values).
QString TakeAddressAndRate(const QString& addressText, int rateIndex, TConfig& image);
