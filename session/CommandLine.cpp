/*
 * Rewords Qt's command line help and errors, and finds the option a mistyped name resembles.
 * ParseErrorText takes the first unknown name, OptionNames reads the known ones back out of the
 * help text, and NearestName ranks them by EditDistance. Much of this rests on the wording and
 * layout of Qt's English texts.
 */
#include "session/CommandLine.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "session/SessionTexts.h"

namespace {

using namespace texts::session;

// "--name" or "-name" as the user typed it, for the message.
QString AsTyped(const QString& name) {
  return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

}  // namespace

// The optimal string alignment distance.
int EditDistance(const QString& a, const QString& b) {
  // d[i][j] holds the distance between the first i characters of a and the first j of b, so row
  // and column 0 are plain insertions or deletions. For "prot" and "port" the swap step reaches
  // d[1][1] + 1 = 1, where two changes would cost 2.
  const qsizetype n = a.size(), m = b.size();
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
  for (qsizetype i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (qsizetype j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (qsizetype i = 1; i <= n; ++i) {
    for (qsizetype j = 1; j <= m; ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[n][m];
}

QString CzechHelpText(const QCommandLineParser& parser) {
  return parser.helpText()
      .replace(QStringLiteral("Usage:"), kUsageHeading)
      .replace(QStringLiteral("[options]"), kOptionsPlaceholder)
      .replace(QStringLiteral("Options:"), kOptionsHeading)
      .replace(QStringLiteral("Arguments:"), kArgumentsHeading);
}

QStringList OptionNames(const QCommandLineParser& parser) {
  // An option's line starts with its names ("  -h, --help", "  --ip <IP>"),
  // then two blanks and its description.
  static const QRegularExpression kNames(QStringLiteral("^  (-.*?)(?:  |$)"),
                                         QRegularExpression::MultilineOption);
  // Short names in the column do not match, so "-h, --help" yields only "--help".
  static const QRegularExpression kLongName(QStringLiteral("--([A-Za-z0-9][A-Za-z0-9-]*)"));
  QStringList names;
  for (auto lines = kNames.globalMatch(parser.helpText()); lines.hasNext();) {
    const QString column = lines.next().captured(1);
    for (auto m = kLongName.globalMatch(column); m.hasNext();)
      names << QStringLiteral("--") + m.next().captured(1);
  }
  return names;
}

QString ParseErrorText(const QCommandLineParser& parser) {
  const QStringList unknown = parser.unknownOptionNames();
  // No unknown name is taken to mean a missing value. If Qt's text does not match the pattern, the
  // message goes out without the option's name.
  if (unknown.isEmpty()) {
    // Qt names the option only in its own English text.
    static const QRegularExpression kMissing(QStringLiteral("^Missing value after '(.+)'"));
    const auto m = kMissing.match(parser.errorText());
    return m.hasMatch() ? kMissingOptionValueOf.arg(m.captured(1)) : kMissingOptionValue;
  }
  const QString typed = AsTyped(unknown.first());
  QString text = kUnknownOption.arg(typed);
  if (const auto nearest = NearestName(typed, OptionNames(parser)))
    text += kDidYouMean.arg(*nearest);
  return text;
}

// Letter case is ignored, and the candidate is returned in its own spelling. On a tie the earlier
// candidate stays, because only a smaller distance replaces it.
std::optional<QString> NearestName(const QString& name, const QStringList& candidates) {
  std::optional<QString> best;
  int bestDistance = 3;
  for (const QString& c : candidates) {
    const int d = EditDistance(name.toLower(), c.toLower());
    // The starting value 3 limits the distance to 2. The length includes the dashes: "--port" (6)
    // allows two edits since 4 < 6, but "--ip" (4) only one, since 4 < 4 fails.
    if (d < bestDistance && 2 * d < c.size()) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}
