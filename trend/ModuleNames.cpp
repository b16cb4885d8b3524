/*
 * Builds the texts that tell several modules apart: address lists, curve names and the status line
 * of failing modules. TFailingModules remembers each module's last failure and passes those of the
 * listed modules to FailingModulesLine, which names modules with the same text together.
 */
#include "trend/ModuleNames.h"

#include <QStringList>
#include <algorithm>

#include "trend/TrendTexts.h"

using namespace texts::trend;

QString AddressesText(const std::vector<uint8_t>& addresses) {
  QStringList list;
  for (const uint8_t a : addresses) list << QString::number(a);
  return list.join(QStringLiteral(", "));
}

QString CurveName(int channel, uint8_t address, bool severalModules) {
  const QString& name = kChannelNames.at(channel);
  return severalModules ? kCurveOfModule.arg(address).arg(name) : name;
}

QString FailingModulesLine(const std::vector<std::pair<uint8_t, QString>>& failing) {
  // The texts in the order their first module has, each with its modules.
  std::vector<std::pair<QString, std::vector<uint8_t>>> groups;
  for (const auto& [address, line] : failing) {
    // The leading blank is dropped for comparing and joining; the finished line gets one back.
    const QString text = line.startsWith(u' ') ? line.mid(1) : line;
    auto it =
        std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == text; });
    if (it == groups.end()) {
      groups.push_back({text, {address}});
    } else {
      it->second.push_back(address);
    }
  }
  QStringList parts;
  for (const auto& [text, addresses] : groups) {
    // Both places are filled in one call, so a "%1" within the status text would stay as it is.
    parts << (addresses.size() == 1 ? kFailingAddress : kFailingAddresses)
                 .arg(AddressesText(addresses), text);
  }
  // out[0] below needs a text that is not empty.
  if (parts.isEmpty()) return {};
  QString out = parts.join(QStringLiteral("; "));
  out[0] = out[0].toUpper();
  return u' ' + out;
}

// A module's failure stays in the line until that module succeeds, even while others answer. With
// no listed module failing, statusLine is returned unchanged.
QString TFailingModules::After(uint8_t address, bool failed, const QString& statusLine,
                               const std::vector<uint8_t>& addresses) {
  if (failed) {
    failing_[address] = statusLine;
  } else {
    failing_.erase(address);
  }
  std::vector<std::pair<uint8_t, QString>> failing;
  for (const uint8_t a : addresses) {
    if (const auto it = failing_.find(a); it != failing_.end()) failing.push_back(*it);
  }
  return failing.empty() ? statusLine : FailingModulesLine(failing);
}
