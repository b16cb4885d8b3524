/*
 * Expands a text of comma-separated addresses and ranges into module addresses, keeping their
 * order. One bad part refuses the whole list.
 */
#include "session/AddressList.h"

#include <QStringList>
#include <algorithm>

#include "common/IntegerText.h"
#include "session/SessionTexts.h"

namespace {

std::optional<int> Address(const QString& text) {
  const auto n = ParseInteger(text);
  if (!n || *n < 0 || *n > 255) return std::nullopt;
  return *n;
}

}  // namespace

bool IsAddressList(const QString& text) {
  return text.contains(u',') || text.contains(u'-');
}

std::optional<std::vector<uint8_t>> ParseAddressList(const QString& text, QString& error) {
  std::vector<uint8_t> addresses;
  for (const QString& part : text.split(u',')) {
    const int dash = part.indexOf(u'-');
    const auto first = Address(dash < 0 ? part : part.left(dash));
    // A single address becomes a range of one, so the loop below serves both forms.
    const auto last = dash < 0 ? first : Address(part.mid(dash + 1));
    if (!first || !last || *first > *last) {
      error = texts::session::kBadAddressList.arg(text);
      return std::nullopt;
    }
    // The counter is an int because a uint8_t would wrap after 255 and never end the loop. "5,3-6"
    // gives 5, 3, 4, 6.
    for (int a = *first; a <= *last; ++a) {
      if (std::find(addresses.begin(), addresses.end(), a) == addresses.end())
        addresses.push_back(static_cast<uint8_t>(a));
    }
  }
  return addresses;
}
