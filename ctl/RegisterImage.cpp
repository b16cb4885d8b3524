/*
 * Fills the image in register order; after a failed read, later entries keep their values.
 */
#include "ctl/RegisterImage.h"

uint8_t ReadRegisterImage(const ModuleTarget& target, RegisterImage& image) {
  for (int r = 0; r < kRegisterCount; ++r) {
    const uint8_t status = ReadConfigRegister(target, static_cast<uint8_t>(r), image[r]);
    if (status != 0) return status;
  }
  return 0;
}
