// What the two command-line programs share of their command lines: Qt's help
// text with its headings in Czech, and the Czech message for an unknown
// option (naming the nearest one) or a missing value.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

// The parser's help text with Qt's English headings in Czech.
QString CzechHelpText(const QCommandLineParser& parser);

// The message for a command line that the parser refused.
QString ParseErrorText(const QCommandLineParser& parser);

// The long names of the parser's options ("--address"), as its help lists them.
QStringList OptionNames(const QCommandLineParser& parser);

// Edits from one text to the other: letters left out, added or changed, and
// two neighbours swapped.
int EditDistance(const QString& a, const QString& b);

// The candidate that a mistyped name most likely meant: at most two edits
// (a letter left out, added, changed, or two swapped) and fewer than half of
// its letters; nullopt when none is that near.
std::optional<QString> NearestName(const QString& name, const QStringList& candidates);
