/*
 * Resets the connection record and tells whether it is usable; both accept null.
 */
#include "common/Dekl.h"

void SetDefaults(TData* data) {
  if (data == nullptr) return;
  *data = TData{};
}

bool ConnectionUsable(const TData* data) {
  return data != nullptr && data->Connected == 1 && data->DriverHandle != 0;
}
