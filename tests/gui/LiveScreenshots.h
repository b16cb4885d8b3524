// Pictures of the live value windows showing values from the virtual module.
#pragma once

#include <functional>

#include "common/Dekl.h"

class QWidget;

// Polls each live window once on the connected record, sets four outputs in
// the outputs window and saves each window through `save`.
bool SaveLiveWindows(TData& data, const std::function<bool(QWidget&, const char* name)>& save);
