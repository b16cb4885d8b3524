// qr360ctl commission: the command line of a commissioning run and the record
// it writes to.
#pragma once

#include "ctl/Commands.h"
#include "ctl/CommissionRun.h"
#include "records/RecordStore.h"

// Runs the request (the plan and options of "commission --plan PLAN --serial
// SERIAL ...", checked) on the parsed command line's connection, writing the
// run to store as it goes (none: the run is only shown). Returns the exit
// code: 0 PASS, 5 FAIL, 1 ERROR, 3 no connection, 130 ABORTED.
int RunCommission(CommandContext& c, const commission::RunRequest& rq, records::RunWriter* store);
