// A trend run as the machine CSV of "qr360ctl watch" (session/WatchCsv.h) and
// back. The trend reads neither the digital inputs nor the status register,
// so its din and status fields stay empty.
#pragma once

#include <QIODevice>
#include <QString>

#include "session/WatchCsv.h"
#include "trend/SampleStore.h"

// The value columns of an export: the inputs the run read (at least input 0,
// as watch writes them) and the temperature, with the store's units.
WatchColumns CsvColumns(const TSampleStore& store);
WatchRow CsvRowOf(const TSampleStore& store, const TrendSample& sample);
// The whole run; false when the device refuses the text.
bool WriteTrendCsv(const TSampleStore& store, QIODevice& out);

// Reads a watch CSV (either dialect) into an empty store; each run that
// watch --append added begins a run of the store. On failure error names the
// row and what is wrong with it, and the store holds the rows before it.
bool ReadWatchCsv(QIODevice& in, TSampleStore& store, QString& error);
