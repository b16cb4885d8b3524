#include "config/Transfer.h"

#include "driver/CommandExchange.h"

namespace texts {
const QString kNotConnected = QStringLiteral(" Připojení k modulu není inicializováno.");
const QString kWriteMismatch = QStringLiteral(" Chyba zápisu dat.");
}  // namespace texts

namespace {

const QString kReading = QStringLiteral(" Probíhá čtení konfigurace z modulu (");
const QString kWriting = QStringLiteral(" Probíhá zápis konfigurace do modulu (");
const QString kPercent = QStringLiteral(" %)");

QString Progress(const QString& prefix, size_t k, size_t n) {
  return prefix + QString::number(k * 100 / n) + kPercent;
}

}  // namespace

QString StatusLine(const TData& data, uint8_t status) {
  return u' ' + QString::fromStdString(DriverStatusText(data.InterfaceKind, status));
}

uint8_t ReadConfigRegister(const TData& data, uint8_t reg, uint8_t& value) {
  TCommandBytes bytes{0, reg, reg, 0, 0};
  uint8_t status = 0;
  SendCommand(data.InterfaceKind, data.DriverHandle, data.ModuleAddress, ReadRegister, 0, bytes,
              status);
  value = bytes[3];
  return status;
}

uint8_t WriteConfigRegister(const TData& data, uint8_t reg, uint8_t value) {
  TCommandBytes bytes{0, reg, reg, value, value};
  uint8_t status = 0;
  SendCommand(data.InterfaceKind, data.DriverHandle, data.ModuleAddress, WriteRegister, 0, bytes,
              status);
  return status;
}

void ReadTransfer(const TData* data, const TransferList& list, TConfig& image,
                  const TransferIo& io) {
  if (!ConnectionUsable(data)) return;
  io.show(kReading + QStringLiteral("0") + kPercent);
  for (size_t k = 0; k < list.size(); ++k) {
    uint8_t value = 0;
    const uint8_t status = ReadConfigRegister(*data, list[k].reg, value);
    if (status != 0) {
      io.show(StatusLine(*data, status));
      return;
    }
    image.Byte(list[k].byte) = value;
    io.show(Progress(kReading, k + 1, list.size()));
    if (k + 1 < list.size()) io.pause();
  }
  io.show(QStringLiteral(" Konfigurace přečtena."));
}

void WriteTransfer(const TData* data, const TransferList& list, const TConfig& image,
                   const TransferIo& io) {
  if (!ConnectionUsable(data)) return;
  const TConfig values = image;  // the caller's image stays as it is
  io.show(kWriting + QStringLiteral("0") + kPercent);
  for (size_t k = 0; k < list.size(); ++k) {
    const uint8_t v = values.Byte(list[k].byte);
    uint8_t status = WriteConfigRegister(*data, list[k].reg, v);
    if (status != 0) {
      io.show(StatusLine(*data, status));
      return;
    }
    io.pause();
    // The read-back goes to the connection's address, also after writing a new one.
    uint8_t readBack = 0;
    status = ReadConfigRegister(*data, list[k].reg, readBack);
    if (status != 0) {
      io.show(StatusLine(*data, status));
      return;
    }
    if (readBack != v) {
      io.show(texts::kWriteMismatch);
      return;
    }
    io.show(Progress(kWriting, k + 1, list.size()));
    if (k + 1 < list.size()) io.pause();
  }
  io.show(QStringLiteral(" Konfigurace zapsána."));
}
