/*
 * Parses comma-separated numbers and ranges into a set of channels or a list of byte addresses.
 * Both parsers split the text at commas and give the parts to one range helper, which checks each
 * end with a strict number helper. The first part that fails ends the parse with a message quoting
 * the whole text, and no partial result is returned.
 */
#include "session/InputList.h"

#include <QStringList>
#include <algorithm>

#include "common/IntegerText.h"
#include "session/SessionTexts.h"

namespace {

// Comparing with the number's own text leaves one spelling per value: "5" passes, also with spaces
// around it, while "05" and "+5" are refused.
std::optional<int> Number(const QString& text, int lo, int hi) {
  const auto n = ParseInteger(text);
  if (!n || *n < lo || *n > hi || text.trimmed() != QString::number(*n)) return std::nullopt;
  return *n;
}

// "N" or "N-M" with lo <= N <= M <= hi: the first and the last number.
std::optional<std::pair<int, int>> Range(const QString& part, int lo, int hi) {
  // Only the first dash splits, so "1-2-3" leaves "2-3" as the upper end, which is no number. "-3"
  // has an empty lower end and is refused as well.
  const int dash = part.indexOf(u'-');
  const auto first = Number(dash < 0 ? part : part.left(dash), lo, hi);
  const auto last = dash < 0 ? first : Number(part.mid(dash + 1), lo, hi);
  if (!first || !last || *first > *last) return std::nullopt;
  return std::pair{*first, *last};
}

}  // namespace

std::optional<ChannelSet> ParseInputList(const QString& text, TemperatureInList temperature,
                                         QString& error) {
  using namespace texts::session;
  const bool withT = temperature == TemperatureInList::kAllowed;
  ChannelSet set = 0;
  // Empty parts are kept by the split, so an empty text or "1,,2" reaches the range check and is
  // refused.
  for (const QString& part : text.split(u',')) {
    if (withT && part.compare(QStringLiteral("t"), Qt::CaseInsensitive) == 0) {
      set |= kTemperatureOnly;
      continue;
    }
    const auto range = Range(part, 0, kAnalogInputCount - 1);
    if (!range) {
      error = kBadInputs.arg(text, withT ? kInputsAndTemperature : kAnalogInputsOnly);
      return std::nullopt;
    }
    // Setting a bit twice changes nothing, so overlapping parts such as "1-3,2" are accepted.
    for (int n = range->first; n <= range->second; ++n) set |= ChannelBit(n);
  }
  return set;
}

std::optional<std::vector<uint8_t>> ParseAddressList(const QString& text, QString& error) {
  std::vector<uint8_t> list;
  for (const QString& part : text.split(u',')) {
    const auto range = Range(part, 0, 255);
    if (!range) {
      error = texts::session::kBadAddresses.arg(text);
      return std::nullopt;
    }
    // The counter is an int because a uint8_t would wrap after 255 and the loop would not end.
    // "5,3-6" gives 5, 3, 4, 6: a repeated address keeps its first place.
    for (int a = range->first; a <= range->second; ++a) {
      if (std::find(list.begin(), list.end(), a) == list.end())
        list.push_back(static_cast<uint8_t>(a));
    }
  }
  return list;
}

bool IsAddressList(const QString& text) {
  // Looks only for the two characters and checks no numbers, so "-1" counts as a list too.
  return text.contains(u',') || text.contains(u'-');
}
