// Commissioning runs as a station records them, for the tests of the record's
// pages and for the pictures of them in the guide.
#pragma once

#include <QList>

#include "records/RunRecord.h"

namespace fixtures {

// A module that passed: five steps, twenty measurements, both register images
// (address, rate and the voltage constants changed).
records::Run PassedRun();

// Sixty runs of one shift at three stations, most PASS, some FAIL on ain0 or
// the loopback, two ERROR, one ABORTED and the last one unfinished; the same
// every time.
QList<records::Run> Shift();

}  // namespace fixtures
