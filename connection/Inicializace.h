// Initialising a connection: close the open one, load and start the driver of
// the chosen interface, set the baud rate, identify the module, and store the
// connection in the record. The dialog hands in its controls' contents and
// gets back what its edits must show.
#pragma once

#include <QString>
#include <functional>

#include "common/Dekl.h"

// What the connection dialog's controls hold.
struct ConnectionControls {
  QString edit1;            // module address
  QString edit2;            // COM port, ISA base address or IP address
  QString edit3;            // UDP port
  QString edit4;            // UDP timeout
  int rateIndex = -1;       // ComboBox1, -1 when no item is selected
  int interfaceIndex = -1;  // ComboBox2, -1 when no item is selected
};

// Shows a status line; repaintNow asks for the text to appear at once.
using StatusSink = std::function<void(const QString& text, bool repaintNow)>;

// Runs the initialisation on the record; the edits of controls are rewritten
// with the values that were used.
void InitializeConnection(TData& data, ConnectionControls& controls, const StatusSink& show);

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
