/*
 * Supplies the labels of the 32 status bits and sends the command that clears the register.
 */
#include "live/StatusRegister.h"

#include "common/ModuleAccess.h"
#include "common/StatusLine.h"

const std::array<QString, 32>& StatusBitNames() {
  // Filled once, on the first call, and shared by later calls, so the returned reference stays
  // valid after the function ends.
  static const std::array<QString, 32> names = [] {
    std::array<QString, 32> n;
    n.fill(QStringLiteral("---"));
    n[1] = QStringLiteral("FN");
    n[2] = QStringLiteral("PRF");
    n[4] = QStringLiteral("PWR");
    n[5] = QStringLiteral("RST");
    n[6] = QStringLiteral("ERR24");
    return n;
  }();
  return names;
}

std::optional<QString> ClearStatusRegister(const TData* data, uint8_t address) {
  if (data == nullptr) return std::nullopt;
  if (!ConnectionUsable(data)) return texts::status::kNotConnected;
  TCommandBytes bytes{};
  const uint8_t status = Exchange(ModuleTarget{data->InterfaceKind, data->DriverHandle, address},
                                  cmd::ClearStatus, 0, bytes);
  const QString text = StatusLine(data->InterfaceKind, status);
  // Success is silent: the text made for status 0 is dropped, and the caller leaves its status bar
  // alone.
  if (status != 0) return text;
  return std::nullopt;
}
