// Every register of the module's configuration memory, 0 to 63, as one image.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "common/ModuleAccess.h"

inline constexpr int kRegisterCount = 64;
using RegisterImage = std::array<uint8_t, kRegisterCount>;

// Reads registers 0..63 in turn; the status of the first read that fails.
uint8_t ReadRegisterImage(const ModuleTarget& target, RegisterImage& image);

// One register whose value is to change.
struct RegisterChange {
  uint8_t reg;
  uint8_t from;
  uint8_t to;
};
