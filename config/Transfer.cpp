/*
 * Moves a dialog's registers one command at a time, showing the percentage after each and pausing
 * between them. Both directions stop at the first error and leave its text showing; the closing
 * message appears only when the whole list went through.
 */
#include "config/Transfer.h"

#include "common/ModuleAccess.h"
#include "common/StatusLine.h"
#include "config/TransferTexts.h"

namespace {

using namespace texts::transfer;

QString Progress(const QString& prefix, size_t k, size_t n) {
  // The percentage is rounded down: 1 of 12 gives 8. The divisor cannot be 0, because the callers
  // are inside loops over the list.
  return prefix + QString::number(k * 100 / n) + kPercent;
}

}  // namespace

void ReadTransfer(const TData* data, const TransferList& list, TConfig& image,
                  const TransferIo& io) {
  if (!ConnectionUsable(data)) return;
  const ModuleTarget target = TargetOf(*data);
  io.show(kReading + QStringLiteral("0") + kPercent);
  for (size_t k = 0; k < list.size(); ++k) {
    uint8_t value = 0;
    const uint8_t status = ReadConfigRegister(target, list[k].reg, value);
    if (status != 0) {
      io.show(StatusLine(target.kind, status));
      return;
    }
    // Stored only after the status test, so a failed read leaves this byte at its earlier value.
    image.Byte(list[k].byte) = value;
    io.show(Progress(kReading, k + 1, list.size()));
    if (k + 1 < list.size()) io.pause();
  }
  io.show(kReadDone);
}

void WriteTransfer(const TData* data, const TransferList& list, const TConfig& image,
                   const TransferIo& io) {
  if (!ConnectionUsable(data)) return;
  const ModuleTarget target = TargetOf(*data);
  const TConfig values = image;  // the caller's image stays as it is
  io.show(kWriting + QStringLiteral("0") + kPercent);
  for (size_t k = 0; k < list.size(); ++k) {
    const VerifiedWriteResult result =
        WriteVerified(target, list[k].reg, values.Byte(list[k].byte), io.pause);
    if (result.status != 0) {
      io.show(StatusLine(target.kind, result.status));
      return;
    }
    if (result.readBackDiffers) {
      io.show(kWriteMismatch);
      return;
    }
    io.show(Progress(kWriting, k + 1, list.size()));
    if (k + 1 < list.size()) io.pause();
  }
  io.show(kWriteDone);
}
