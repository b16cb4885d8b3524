// qr360ctl commission: the command line of a commissioning run and the record
// it writes to.
#pragma once

#include "ctl/Commands.h"
#include "records/RecordStore.h"

// Runs "commission --plan PLAN --serial SERIAL ..." on the parsed command
// line, writing the run to store as it goes (none: the run is only shown).
// Returns the exit code: 0 PASS, 5 FAIL, 1 ERROR, 3 no connection, 130
// ABORTED, 2 a bad plan or option (nothing sent).
int RunCommission(CommandContext& c, records::RunWriter* store);
