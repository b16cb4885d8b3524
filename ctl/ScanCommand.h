// The bus scan as the command line runs it, for scan and inventory: its
// options, the progress on standard error, Ctrl-C, and its exit code.
#pragma once

#include <QCommandLineParser>
#include <functional>
#include <optional>

#include "ctl/Commands.h"
#include "ctl/Scan.h"
#include "session/Session.h"

// --all-rates, --from, --to, --wait.
void AddScanOptions(QCommandLineParser& p);

// Checks the scan's options, opens the session's interface and scans. plain:
// the progress may show the time left on a terminal, and found (if given) is
// called for each module found once the progress line is cleared. nullopt
// after a message with the exit code for a bad option or an interface that
// does not open.
std::optional<ScanResult> RunScan(CommandContext& c, Session& session, bool plain, bool first,
                                  int& exitCode,
                                  const std::function<void(const ScanFound&)>& found = {});

// The exit code of a scan's end, with its message: a rate the driver refused,
// Ctrl-C, or no module found; 0 otherwise.
int ScanExitCode(CommandContext& c, uint8_t kind, const ScanResult& result);
