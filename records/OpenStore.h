// What a program that writes runs needs: the writer for the store's place,
// and the sending of the station's local runs to the line's server.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "records/RecordStore.h"
#include "records/StoreTarget.h"

namespace records {

// The writer for the place, opened: the SQLite store itself, or for a
// PostgreSQL server a StationWriter that goes on in place.localFile when the
// server is away (notice tells that once). nullptr with the reason in error
// when a SQLite store cannot be opened.
std::unique_ptr<RunWriter> OpenRunWriter(const StorePlace& place,
                                         std::function<void(const QString&)> notice,
                                         QString& error);

// Sends every run of the local file that the server lacks, or has unfinished
// or with fewer steps than the local copy; a run already there is never added
// twice (its UUID and the step indexes decide). True when the server was
// reached and every run went (also when the local file does not exist);
// *sent counts the runs that got anything.
bool SyncLocalRuns(const StoreTarget& server, const QString& localFile, QString& error,
                   int* sent = nullptr);

}  // namespace records
