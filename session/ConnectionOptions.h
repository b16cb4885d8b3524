// The connection options that both command-line programs take, over the
// connection of the settings file: what an option leaves out comes from the
// settings (W_qr360.ini), as the windows start with it.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <cstdint>
#include <optional>

#include "common/Dekl.h"
#include "connection/ConnectionSettings.h"

// The options' texts as given; an empty text means the option was not given.
struct ConnectionArgs {
  QString interface = {}, port = {}, base = {}, ip = {}, udpPort = {}, timeout = {}, address = {},
          baud = {};
};

// addressList: the help says --address takes a list of modules too (see
// session/InputList.h); the program then parses it itself.
void AddConnectionOptions(QCommandLineParser& parser, bool addressList = false);
ConnectionArgs ConnectionArgsOf(const QCommandLineParser& parser);

// The settings file's connection (the record as the settings were loaded into it).
ConnectionSettings DefaultSettings(const TData& record);

// The interface kind of an option value (com, isa, pci, usb, lan), nullopt for anything else.
std::optional<uint8_t> InterfaceKindOfOption(const QString& text);

// The baud rate code of a rate in Bd ("9600"), nullopt for anything but the nine rates.
std::optional<uint8_t> BaudCodeOfText(const QString& text);
// "600, 1200, …, 115200": the nine rates.
QString BaudRatesText();

// The record's settings with the given options over them. nullopt and an
// error text (naming what is allowed) for a bad option value.
std::optional<ConnectionSettings> SettingsFor(const TData& record, const ConnectionArgs& args,
                                              QString& error);
