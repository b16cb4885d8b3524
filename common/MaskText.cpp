/*
 * Formats a 32-bit mask at fixed width, and parses one through ParseInteger.
 */
#include "common/MaskText.h"

#include "common/IntegerText.h"

QString MaskText(uint32_t mask) {
  return QStringLiteral("0x") + QString::number(mask, 16).toUpper().rightJustified(8, u'0');
}

std::optional<uint32_t> ParseMask(const QString& text) {
  const QString t = text.trimmed();
  // ParseInteger would turn "-1" into a mask with all 32 bits set.
  if (t.startsWith(u'-') || t.startsWith(u'+')) return std::nullopt;
  const auto v = ParseInteger(t);
  if (!v) return std::nullopt;
  // "0xFFFFFFFF" arrives as -1; the cast restores its bits.
  return static_cast<uint32_t>(*v);
}
