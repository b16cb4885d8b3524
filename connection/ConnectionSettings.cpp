/*
 * Checks UDP port and timeout texts; a negative number wraps to a large unsigned one, so a single
 * comparison rejects it too.
 */
#include "connection/ConnectionSettings.h"

#include "common/IntegerText.h"

std::optional<uint16_t> UdpValue(const QString& text) {
  const auto v = ParseInteger(text);
  if (!v || static_cast<uint32_t>(*v) > 65535u) return std::nullopt;
  return static_cast<uint16_t>(*v);
}
