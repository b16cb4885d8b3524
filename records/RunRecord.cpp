/*
 * Translates outcomes to their stored texts and back through one table, so the two directions
 * cannot disagree.
 */
#include "records/RunRecord.h"

#include <array>
#include <utility>

namespace records {
namespace {
// The size is written out, so a new outcome needs both an entry and a larger count.
constexpr std::array<std::pair<Outcome, const char*>, 4> kOutcomes{{
    {Outcome::Pass, "PASS"},
    {Outcome::Fail, "FAIL"},
    {Outcome::Error, "ERROR"},
    {Outcome::Aborted, "ABORTED"},
}};
}  // namespace

QString OutcomeText(Outcome o) {
  for (const auto& [outcome, text] : kOutcomes)
    if (outcome == o) return QString::fromLatin1(text);
  return {};
}

// Case is ignored, so "pass" gives Pass; spaces are not trimmed, and unknown or empty text gives
// nullopt.
std::optional<Outcome> OutcomeFromText(const QString& text) {
  for (const auto& [outcome, name] : kOutcomes)
    if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return outcome;
  return std::nullopt;
}

}  // namespace records
