// Where the commands' record store is: --db, else drivers.ini's [records]
// db=, else the station's default file.
#pragma once

#include <optional>

#include "ctl/Commands.h"
#include "records/StoreTarget.h"

// The store of the options; nullopt after a message on standard error. For
// reading, a file named that does not exist is a mistake, not a new store
// (the default file is made).
std::optional<records::StorePlace> RecordStorePlace(CommandContext& c, bool reading);
