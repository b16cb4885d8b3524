// What the connection dialog's controls hold, and the settings they stand for.
#pragma once

#include <QString>

#include "connection/ConnectionSettings.h"

struct ConnectionControls {
  QString edit1;            // module address
  QString edit2;            // COM port, ISA base address or IP address
  QString edit3;            // UDP port
  QString edit4;            // UDP timeout
  int rateIndex = -1;       // ComboBox1, -1 when no item is selected
  int interfaceIndex = -1;  // ComboBox2, -1 when no item is selected
};

// The settings the controls stand for. The address edit, and the COM port or
// ISA base address edit, are rewritten with the values taken.
ConnectionSettings TakeControls(ConnectionControls& controls);
