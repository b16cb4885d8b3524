// The module's side of one frame: the request frame in, the reply frame out as
// the injected faults let it go.
#pragma once

#include <optional>

#include "simulator/Console.h"
#include "simulator/Module.h"
#include "wire/Frame.h"

namespace qr360sim {

// The reply frame of a request frame as the faults let it out: nothing when
// dropped; a damaged byte when corrupted; delayMs set when held back; noise
// set when a stray byte goes before it.
std::optional<zframe::Frame> ServeFrame(Module& module, Faults& faults,
                                        const zframe::Frame& request, int& delayMs, bool& noise);

}  // namespace qr360sim
