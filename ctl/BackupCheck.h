// What a backup must pass before anything of it is written to a module.
#pragma once

#include <QString>
#include <optional>

#include "ctl/Backup.h"
#include "ctl/RegisterImage.h"

// Every register holds a value the module can take (the rate code, the input
// range codes, the thermometer setting; any address), and the readable part
// agrees with the registers. The message names the first register or key that
// fails; nullopt when the backup passes.
std::optional<QString> CheckBackupValues(const Backup& backup);

// The reserved registers, which no key holds, must be in the backup as the
// module holds them: nothing unknown is written into a module.
std::optional<QString> CheckReservedRegisters(const RegisterImage& backup,
                                              const RegisterImage& module);
