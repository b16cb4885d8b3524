// The command line of qr360ctl: the command words, their options and the
// connection options, "--help" per command and "--version"; runs the command.
#pragma once

#include <QStringList>
#include <QTextStream>

#include "common/Dekl.h"

// arguments as QCoreApplication::arguments() gives them, the program first;
// settings holds the settings file's connection. Returns the exit code.
int RunCommandLine(const QStringList& arguments, const TData& settings, QTextStream& out,
                   QTextStream& err);
