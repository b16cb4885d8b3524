/*
 * Reads JSON text strictly: the Qt reader checks the syntax first, then a scan of the same text
 * looks for repeated keys, which the parsed document no longer shows. ReadJson keeps that order
 * because DuplicateKey checks no syntax itself and relies on a text that has parsed.
 */
#include "ctl/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <vector>

#include "ctl/CtlTexts.h"

using namespace texts::ctl;

QString JsonErrorText(const QJsonParseError& e) {
  const QString what = [&] {
    switch (e.error) {
      case QJsonParseError::UnterminatedObject:
        return kJsonUnterminatedObject;
      case QJsonParseError::MissingNameSeparator:
        return kJsonMissingNameSeparator;
      case QJsonParseError::UnterminatedArray:
        return kJsonUnterminatedArray;
      case QJsonParseError::MissingValueSeparator:
        return kJsonMissingValueSeparator;
      case QJsonParseError::TerminationByNumber:
        return kJsonTerminationByNumber;
      case QJsonParseError::IllegalNumber:
        return kJsonIllegalNumber;
      case QJsonParseError::IllegalEscapeSequence:
        return kJsonIllegalEscape;
      case QJsonParseError::IllegalUTF8String:
        return kJsonIllegalUtf8;
      case QJsonParseError::UnterminatedString:
        return kJsonUnterminatedString;
      case QJsonParseError::MissingObject:
        return kJsonMissingObject;
      case QJsonParseError::DeepNesting:
        return kJsonDeepNesting;
      case QJsonParseError::DocumentTooLarge:
        return kJsonTooLarge;
      case QJsonParseError::GarbageAtEnd:
        return kJsonGarbageAtEnd;
      // Leaves the switch for the general text after it, as does a code not listed here.
      case QJsonParseError::IllegalValue:
      case QJsonParseError::NoError:
        break;
    }
    return kJsonIllegalValue;
  }();
  return kJsonAt.arg(what).arg(e.offset);
}

// Walks the text once with a stack of the open objects and arrays. Strings are skipped whole, so
// brackets and commas inside them do not count.
std::optional<QString> DuplicateKey(const QByteArray& text) {
  struct Level {
    bool object;
    QString prefix;  // the keys of the objects around it, each with a '.'
    bool expectKey = true;
    QString lastKey;
    QSet<QString> keys;
  };
  std::vector<Level> stack;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '"') {
      // A backslash takes the next character with it, so an escaped quote does not end the string.
      qsizetype end = i + 1;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      // expectKey holds after '{' and after each ',' of an object; a string met while it is false
      // is a value.
      if (!stack.empty() && stack.back().object && stack.back().expectKey) {
        Level& level = stack.back();
        // The key as the reader decodes it, escapes and all.
        const QString key =
            QJsonDocument::fromJson('[' + text.mid(i, end - i + 1) + ']').array().at(0).toString();
        if (level.keys.contains(key)) return level.prefix + key;
        level.keys.insert(key);
        level.lastKey = key;
        level.expectKey = false;
      }
      // On the closing quote; the loop's step moves past it.
      i = end;
    } else if (ch == '{' || ch == '[') {
      QString prefix;
      if (!stack.empty())
        prefix =
            stack.back().prefix + (stack.back().object ? stack.back().lastKey + u'.' : QString());
      // An array passes its prefix on unchanged: {"a":[{"b":1,"b":2}]} yields "a.b", without an
      // index.
      stack.push_back(Level{ch == '{', prefix, true, {}, {}});
    } else if ((ch == '}' || ch == ']') && !stack.empty()) {
      stack.pop_back();
    } else if (ch == ',' && !stack.empty() && stack.back().object) {
      stack.back().expectKey = true;
    }
  }
  return std::nullopt;
}

std::optional<QJsonDocument> ReadJson(const QByteArray& text, const QString& keyTwice,
                                      QString& error) {
  QJsonParseError parseError{};
  const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
  if (doc.isNull()) {
    error = JsonErrorText(parseError);
    return std::nullopt;
  }
  if (const auto key = DuplicateKey(text)) {
    error = keyTwice.arg(*key);
    return std::nullopt;
  }
  return doc;
}
