/*
 * Checks the dialog's two values and stores them in the configuration image.
 */
#include "config/AdresaRychlost.h"

#include "common/IntegerText.h"
#include "common/StatusLine.h"
#include "config/NastaveniTexts.h"
#include "driver/ValueEncodings.h"

bool CheckRange(const QString& text, int lo, int hi, int& value) {
  const auto v = ParseInteger(text);
  // value changes only on success; both lo and hi are allowed.
  if (!v || *v < lo || *v > hi) return false;
  value = *v;
  return true;
}

QString TakeAddressAndRate(const QString& addressText, int rateIndex, TConfig& image) {
  int address = 0;
  if (!CheckRange(addressText, 0, 255, address)) {
    return texts::nastaveni::kBadAddress;
  }
  // Stored before the rate is checked, so a bad rate still leaves the new address in the image.
  image.Address = static_cast<uint8_t>(address);
  if (rateIndex < 0 || rateIndex >= kBaudCodeCount) {
    return texts::nastaveni::kBadRate;
  }
  // The position in the rate list is itself the baud code.
  image.BaudCode = static_cast<uint8_t>(rateIndex);
  return texts::status::kEmpty;
}
