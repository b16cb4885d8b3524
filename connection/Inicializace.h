// Initialising a connection: close the open one, load and start the driver of
// the chosen interface, set the baud rate, identify the module, and store the
// connection in the record.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "common/Dekl.h"
#include "common/ModuleAccess.h"
#include "connection/ConnectionSettings.h"

// Shows a status line; repaintNow asks for the text to appear at once.
using StatusSink = std::function<void(const QString& text, bool repaintNow)>;

// Runs the initialisation on the record. The identification's exchanges are
// repeated as retries allows (the connection dialog gives none). Returns the
// status of the identification's exchange that failed; 0 when the module
// answered or the interface did not open.
uint8_t InitializeConnection(TData& data, const ConnectionSettings& settings,
                             const StatusSink& show, ExchangeRetries* retries = nullptr);

// The first steps of the initialisation: the open connection closed, the
// chosen interface's driver started and set to the rate. On failure the text
// has been shown and the record holds no open connection; on success the
// driver runs and the record is marked connected, the module not yet asked.
struct OpenedInterface {
  int32_t handle = 0;
  uint8_t address = 0;
  uint8_t rateCode = 0;
};
std::optional<OpenedInterface> OpenInterface(TData& data, const ConnectionSettings& settings,
                                             const StatusSink& show);

// Closes the record's open connection (DriverDone); the record keeps the
// handle as the driver left it and is no longer connected.
void CloseConnection(TData& data);

// Sets the driver of an open connection to a baud rate code; the driver's status.
int32_t ConfigureRate(uint8_t kind, int32_t handle, uint8_t rateCode);

// The module's identification through three Identify commands to the
// target; the status of the first exchange that fails, 0 when ident holds the text.
uint8_t ReadIdentification(const ModuleTarget& target, QString& ident);

// The parameter fields of an interface kind, filled from the record.
struct ParameterLayout {
  bool edit2Visible = false, edit3Visible = false, edit4Visible = false;
  QString label3, edit2, label6, edit3, label7, edit4;
};
ParameterLayout LayoutForKind(const TData& data, int kind);

// An ISA base address as at least three upper-case hexadecimal digits and "h".
QString IsaBaseText(uint16_t base);

// The module's identification from its three replies: name (8 characters),
// " v.", version (4 characters).
QString IdentificationText(const uint8_t (&bytes)[12]);
