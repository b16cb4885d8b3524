/*
 * Puts the leading space before the driver's text for a status.
 */
#include "common/StatusLine.h"

#include "driver/Zxxx380.h"

QString StatusLine(uint8_t kind, int32_t status) {
  return u' ' + QString::fromStdString(DriverStatusText(kind, status));
}
