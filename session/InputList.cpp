#include "session/InputList.h"

#include <QStringList>

#include "common/IntegerText.h"
#include "session/SessionTexts.h"

namespace {

std::optional<int> Input(const QString& text) {
  const auto n = ParseInteger(text);
  if (!n || *n < 0 || *n >= kAnalogInputCount || text.trimmed() != QString::number(*n))
    return std::nullopt;
  return *n;
}

}  // namespace

std::optional<ChannelSet> ParseInputList(const QString& text, TemperatureInList temperature,
                                         QString& error) {
  using namespace texts::session;
  const bool withT = temperature == TemperatureInList::kAllowed;
  ChannelSet set = 0;
  for (const QString& part : text.split(u',')) {
    if (withT && part.compare(QStringLiteral("t"), Qt::CaseInsensitive) == 0) {
      set |= kTemperatureOnly;
      continue;
    }
    const int dash = part.indexOf(u'-');
    const auto first = Input(dash < 0 ? part : part.left(dash));
    const auto last = dash < 0 ? first : Input(part.mid(dash + 1));
    if (!first || !last || *first > *last) {
      error = kBadInputs.arg(text, withT ? kInputsAndTemperature : kAnalogInputsOnly);
      return std::nullopt;
    }
    for (int n = *first; n <= *last; ++n) set |= ChannelBit(n);
  }
  return set;
}
