// The statistics of "qr360ctl trace --stats" as text and as JSON.
#pragma once

#include <QJsonObject>
#include <QLocale>
#include <QString>

#include "trace/TraceStats.h"

QString StatsText(const trace::Stats& stats, const QLocale& locale);
QJsonObject StatsJson(const trace::Stats& stats);
