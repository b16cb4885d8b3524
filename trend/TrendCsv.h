// A trend run as the machine CSV of "qr360ctl watch" (session/WatchCsv.h) and
// back. The trend reads neither the digital inputs nor the status register,
// so its din and status fields stay empty. A run of several modules has the
// address column, a row per module per tick in the order of their times.
#pragma once

#include <QIODevice>
#include <QString>

#include "session/WatchCsv.h"
#include "trend/ModuleStores.h"
#include "trend/SampleStore.h"

// The value columns of an export: the inputs the run read (at least input 0,
// as watch writes them) and the temperature, with the units of the first
// module that has them; the address column for several modules.
WatchColumns CsvColumns(const TModuleStores& stores);
// A sample's row; one whose units differ from the columns' has no values
// (a column holds one unit), as in watch's file.
WatchRow CsvRowOf(const TSampleStore& store, const TrendSample& sample,
                  const WatchColumns& columns);
// The whole run; false when the device refuses the text.
bool WriteTrendCsv(const TModuleStores& stores, QIODevice& out);

// Reads a watch CSV (either dialect) into stores that hold no module yet: a
// store for each address in the order the rows first name them, or one (at
// address 0) for a file without the address column. Each run that watch
// --append added begins a run of every store. On failure error names the row
// and what is wrong with it, and the stores hold the rows before it.
bool ReadWatchCsv(QIODevice& in, TModuleStores& stores, QString& error);
// A file of one module into one store.
bool ReadWatchCsv(QIODevice& in, TSampleStore& store, QString& error);
