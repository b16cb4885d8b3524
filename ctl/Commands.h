// The commands of qr360ctl. Each declares its own options and runs on the
// parsed command line; it returns the exit code and writes its result to out
// and its messages to err.
#pragma once

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <vector>

#include "common/Dekl.h"
#include "connection/ConnectionSettings.h"

class Session;

struct CommandContext {
  const QCommandLineParser& parser;
  QStringList args;               // the positional arguments after the command words
  bool json = false;              // --json
  int retries = 0;                // --retries: repeats of an exchange that got no good answer
  TData settings;                 // the settings file's connection
  ConnectionSettings connection;  // the settings with the connection options over them
  // --address given as a list ("1,5,12-14") to a command that takes one; the
  // connection's address is then the list's first. Empty otherwise.
  std::vector<uint8_t> addresses;
  QTextStream& out;
  QTextStream& err;
};

struct Command {
  QStringList words;  // "config", "get"
  QString summary;
  QString arguments;  // the positional arguments as --help shows them
  std::function<void(QCommandLineParser&)> addOptions;
  std::function<int(CommandContext&)> run;
  bool addressList = false;  // --address may be a list of modules (CommandContext::addresses)
};

const std::vector<Command>& Commands();

// Connects the session; on failure writes the message to err and returns false.
bool ConnectOrReport(Session& session, CommandContext& c);

// Writes the status text of a failed exchange to err; the exit code of a module failure.
int ReportStatus(CommandContext& c, const Session& s, uint8_t status);

// Writes a status text as a status bar shows it (after one space) to err, as
// a line of its own without that space.
void PrintStatusText(CommandContext& c, const QString& statusLine);

// Writes a JSON document to out.
void PrintJson(CommandContext& c, const QJsonDocument& doc);

// The command groups, each in its own file.
std::vector<Command> InfoCommands();       // identify, ports
std::vector<Command> ScanCommands();       // scan
std::vector<Command> InventoryCommands();  // inventory
std::vector<Command> ConfigCommands();      // config get/set/save/load
std::vector<Command> WatchCommands();       // watch
std::vector<Command> OutputCommands();      // dout set, status clear
std::vector<Command> CalibrateCommands();   // calibrate
std::vector<Command> TraceCommands();       // trace
std::vector<Command> CommissionCommands();  // commission
std::vector<Command> RecordsCommands();     // records list/show/export/sync
