// The connection options that every command takes, and the connection
// dialog's controls that they stand for. What an option leaves out comes from
// the settings file beside the executable, as the windows start with it.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <cstdint>
#include <optional>

#include "common/Dekl.h"
#include "connection/Inicializace.h"

// The options' texts as given; an empty text means the option was not given.
struct ConnectionArgs {
  QString interface = {}, port = {}, base = {}, ip = {}, udpPort = {}, timeout = {}, address = {},
          baud = {};
};

void AddConnectionOptions(QCommandLineParser& parser);
ConnectionArgs ConnectionArgsOf(const QCommandLineParser& parser);

// The interface kind of an option value (com, isa, pci, usb, lan), nullopt for anything else.
std::optional<uint8_t> InterfaceKindOfOption(const QString& text);

// The baud rate code of a rate in Bd ("9600"), nullopt for anything but the nine rates.
std::optional<uint8_t> BaudCodeOfText(const QString& text);

// The record's settings with the given options over them, as the connection
// dialog's controls. nullopt and an error text for a bad option value.
std::optional<ConnectionControls> ControlsFor(const TData& data, const ConnectionArgs& args,
                                              QString& error);
