// A run as JSON: what records show --json and records export print.
#pragma once

#include <QJsonObject>

#include "records/RunRecord.h"

namespace records {

// Times in ISO 8601 UTC with milliseconds, registers as hex, the plan as its
// JSON (or its text when it is none); an unfinished run has "outcome": null.
QJsonObject RunJson(const Run& run);

}  // namespace records
